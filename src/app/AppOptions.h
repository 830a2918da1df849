#pragma once
// The desktop program's command line. The game itself has no settings: these only shape the
// window and drive demos, end-to-end runs and benchmarks.
#include <optional>
#include <string>
#include <vector>

namespace lx {

struct AppOptions {
    int windowWidth = 1280;
    int windowHeight = 960;
    bool fullscreen = false;
    std::string dataDir;          // the writable folder; empty = the platform's default
    int frames = -1;              // quit after this many frames; -1 = run until closed
    std::string screenshot;       // PNG of the last frame
    std::string script;           // timed input events
    std::string dumpScene;        // the running scene's node tree as JSON lines, at exit
    std::string frameLog;         // one line per frame: when its work began, how long it took, drawn or not
    bool fixedStep = false;       // every frame advances exactly 1/60 s
    bool showcase = false;        // the engine showcase even when the game is built in
    bool timing = false;          // print the time to the first frame and the mean frame time at exit
    std::string level;            // "C:I" or a layout file: start on that level's play screen
    bool drawEveryFrame = false;  // draw frames whose picture did not change too
    bool help = false;
    bool version = false;

    // Parses argv[1..]; on a bad flag returns nothing and sets `error` to a message naming it.
    static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);
    // The flags and the keys, for --help and after a bad flag.
    static const char* usage();
    // Whether a --level value names a layout file (else it is COMPLEXITY:INDEX).
    static bool isLevelFile(const std::string& level);
    // "lumarix <version>", the version being the CMake project's.
    static const char* versionText();
};

}  // namespace lx
