/*
 * Formats log lines and passes them to one process-wide sink, or to stderr when that is empty.
 * LogCapture swaps its own sink in and puts the old one back when destroyed, so nested captures
 * must end in reverse order.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace lx {

namespace {

// A function-local static is built on first use, so logging works even from other files' static
// initialisers.
LogSink& sink() {
    static LogSink s;
    return s;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring consumes an argument list, so it runs on a copy and leaves args for the real
    // formatting.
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

std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned char byte) {
        // Room for a backslash, an x, two hex digits and the terminator.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out += escaped;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            // A newline, for instance, becomes the four characters \x0A.
            escape(byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escape(byte);
            escape(next);
            // Skips the second byte, already written: C2 85 comes out as \xC2\x85.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

LogSink setLogSink(LogSink newSink) {
    LogSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place until its destructor
    // removes the sink.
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
