#pragma once
// One-line log: printf-style, handed to the installed sink (stderr by default). Engine and
// game lines begin with the class name ("SpriteFrameCache: frame not found: x.png").
#include <functional>
#include <string>
#include <vector>

namespace lx {

#if defined(__GNUC__)
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
#else
void log(const char* format, ...);
#endif

// Outside text (a settings line, a file's contents) made safe for a log line: control
// characters (C0, DEL, and C1 in its UTF-8 form) become \xNN escapes and a backslash is
// doubled, so the text can neither break the line nor steer a terminal. Other bytes pass.
std::string printable(const std::string& text);

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink (an empty function restores stderr); returns the previous one.
LogSink setLogSink(LogSink sink);

// Collects log lines while alive (tests), restoring the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    // Lines containing `text`.
    size_t count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace lx
