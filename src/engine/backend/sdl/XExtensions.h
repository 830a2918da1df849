#pragma once
// Asks the X server which extensions it offers, on a connection of its own that lives only for
// the question (before any window is made). Xlib is reached through dlopen: the program links no
// X library, and SDL has loaded this one already when it drives an X display.
#include <optional>
#include <string>
#include <vector>

namespace lx {

class XExtensions {
public:
    // Those of `names` the display ($DISPLAY) offers; nothing when Xlib or the display is not there.
    static std::optional<std::vector<std::string>> offered(const std::vector<std::string>& names);
};

}  // namespace lx
