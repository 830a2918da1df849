#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace lx {

namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink newSink) {
    LogSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = setLogSink([this](const std::string& line) {
        lines_.push_back(line);
        if (std::getenv("LUMARIX_LOG_ECHO"))
            std::fprintf(stderr, "%s\n", line.c_str());
    });
}

LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
}

size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos)
            ++n;
    }
    return n;
}

}  // namespace lx
