/*
 * Hands each log line to the callback set last, or writes it to stderr with a newline while that
 * callback is empty.
 */
#include "engine/text/TextLog.h"

#include <cstdio>

namespace lx {

namespace {
std::function<void(const std::string&)>& sink() {
    // Built on first use, so logging also works during static initialisation.
    static std::function<void(const std::string&)> current;
    return current;
}
}  // namespace

void textLog(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setTextLogSink(std::function<void(const std::string&)> newSink) {
    sink() = std::move(newSink);
}

}  // namespace lx
