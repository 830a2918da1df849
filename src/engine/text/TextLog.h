#pragma once
// The rasteriser's log line, routed to the sink set by TextRasterizer::setLogSink.
#include <functional>
#include <string>

namespace lx {

void textLog(const std::string& line);
void setTextLogSink(std::function<void(const std::string&)> sink);

}  // namespace lx
