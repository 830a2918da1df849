#pragma once
// Timed input events read from a text file, so demos and end-to-end runs drive the real program.
// The format is described in src/app/README.md.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lx {

struct ScriptEvent {
    enum class Kind {
        Press,
        Move,
        Release,
        Tap,
        Hover,
        Wheel,
        Key,
        Screenshot,
        Dump,
        Background,
        Foreground,
        Resize,
        Drop,
        Quit
    };
    double time = 0.0;  // seconds since start
    Kind kind = Kind::Quit;
    bool windowPixels = false;  // x, y in window pixels (top-left origin) instead of design points
    float x = 0.0f;
    float y = 0.0f;
    std::string text;  // key name, screenshot file, dump file or the file dropped
    int line = 0;
};

class InputScript {
public:
    // Events in time order; on a bad line returns nothing and sets `error` to "LINE: message".
    static std::optional<std::vector<ScriptEvent>> parse(const std::string& text, std::string& error);
    // Reads and parses a file; errors are prefixed by the file name.
    static std::optional<std::vector<ScriptEvent>> load(const std::string& path, std::string& error);

    // The largest script read: hours of input at many events a second.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
};

}  // namespace lx
