#pragma once
// Text written as a JSON string: quotes and backslashes escaped, control characters as \u00XX,
// UTF-8 passed through whole. For the scene dump and the level tool's reports.
#include <string>

namespace lx {

std::string jsonQuoted(const std::string& text);

}  // namespace lx
