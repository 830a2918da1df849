/*
 * Turns the program's arguments into a set of options in a single pass from left to right. Flags
 * that need a value take the next argument through one shared helper, and small parsers check the
 * numbers, window sizes and level names. The first bad flag or value ends the pass with a message
 * and no options, so callers never get a half-filled set. The usage and version texts are constant
 * strings, and printing them or acting on the options is left to the caller.
 */
#include "app/AppOptions.h"

#include <charconv>

#ifndef LUMARIX_VERSION
#error "the build names the version (LUMARIX_VERSION)"
#endif

namespace lx {

namespace {

// The whole text must be one decimal integer that fits an int. from_chars stops at the first
// character it cannot use, so "12px" leaves ptr short of the end and is refused, as are an empty
// text, a leading space and a plus sign. A minus sign passes, so callers check the range
// themselves.
bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Splits at the first lower-case x: "1280x960" gives 1280 and 960, while "1280x960x2" fails
// because "960x2" is not a whole number. Width may already be overwritten when the height turns
// out bad, which does no harm because parse() then drops its options.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) &&
           width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

// The file form is tried first, so a path with a colon in it still counts as a file if it ends in
// .umm. Otherwise "0:3" splits into 0 and 3, and neither may be negative. Whether such a level
// exists is not checked here.
bool isLevelName(const std::string& text) {
    if (AppOptions::isLevelFile(text)) {
        return true;
    }
    const size_t colon = text.find(':');
    int complexity = 0;
    int index = 0;
    return colon != std::string::npos && parseInt(text.substr(0, colon), complexity) &&
           parseInt(text.substr(colon + 1), index) && complexity >= 0 && index >= 0;
}

}  // namespace

// The length test refuses a bare ".umm" with no name before it. The ending is compared with its
// case, so "A.UMM" is no layout file.
bool AppOptions::isLevelFile(const std::string& level) {
    return level.size() > 4 && level.ends_with(".umm");
}

// One string literal joined from its pieces at compile time, so the pointer stays valid for the
// whole run and nobody frees it. A flag added to parse() needs its line here by hand.
const char* AppOptions::usage() {
    return "usage: lumarix [--window WxH] [--fullscreen] [--data-dir DIR] [--frames N]\n"
           "               [--screenshot FILE.png] [--script FILE] [--fixed-step] [--showcase] [--timing]\n"
           "               [--level C:I | --level FILE.umm] [--draw-every-frame] [--dump-scene FILE]\n"
           "               [--frame-log FILE] [--version] [--help]\n"
           "  --window WxH       window size in pixels (default 1280x960)\n"
           "  --fullscreen       fill the screen\n"
           "  --data-dir DIR     the folder of the progress file (default ~/.local/share/lumarix/)\n"
           "  --frames N         quit after N frames\n"
           "  --screenshot FILE  save the last frame as a PNG\n"
           "  --script FILE      play timed input events (see src/app/README.md)\n"
           "  --fixed-step       advance exactly 1/60 s per frame, whatever the wall clock says\n"
           "  --showcase         show the engine showcase instead of the game\n"
           "  --timing           print the time to the first frame and the mean frame time\n"
           "  --level C:I        start at once on the play screen of complexity C, level index I\n"
           "  --level FILE.umm   start at once on the play screen of that layout file\n"
           "  --draw-every-frame draw every frame whole, even when nothing on screen changed\n"
           "  --dump-scene FILE  write the running scene's node tree as JSON lines at exit\n"
           "  --frame-log FILE   write when each frame began, its work and whether it was drawn\n"
           "  --version          print the version and exit\n"
           "  --help, -h         print this help and exit\n"
           "keys while playing:\n"
           "  arrows             move the ring to the nearest free tile that way\n"
           "  Enter, Space       take the tile under the ring\n"
           "  H                  spend a hint (with none left: open and close the shop's offer)\n"
           "  Escape, P          pause\n"
           "  Home               bring the board back to where the level began\n"
           "  Backspace, Ctrl+Z  take the last pair back\n"
           "  Ctrl+Y, Shift+Ctrl+Z  take it again\n"
           "  +, -, mouse wheel  zoom\n"
           "  F1                 how to play\n"
           "keys in the main menu and dialogs:\n"
           "  Tab, Shift+Tab     move the ring between the buttons\n"
           "  arrows             move the ring to the next button that way\n"
           "  Enter, Space       press the button under the ring (the main button before it shows)\n"
           "  Escape             close the dialog (the pause board resumes the game; the main\n"
           "                     menu drops its settings, or raises them again)\n"
           "  Left, Right        in the level selection: the previous or next open level\n"
           "  PageUp, PageDown   in the level selection: the tab before or after\n"
           "keys everywhere:\n"
           "  M                  sound on or off\n"
           "  F11, Alt+Enter     full screen on or off\n"
           "  Ctrl+Q             save and quit\n";
}

// The macro must expand to a string literal, because it is joined to its neighbours at compile
// time.
const char* AppOptions::versionText() {
    return "lumarix " LUMARIX_VERSION "\n";
}

// A flag given twice keeps the later value. Asking for help or the version does not end the pass,
// so a bad flag after either of them is still refused.
std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        // This reference is bound before the helper below moves i, so error messages still name
        // the flag and not its value.
        const std::string& flag = args[i];
        // Takes the argument after the flag and moves i onto it, so the loop's own step then skips
        // past it. A missing or empty value is refused, but a text that starts with dashes is
        // taken as it stands.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = flag + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (flag == "--window") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (!parseWindowSize(text, options.windowWidth, options.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT in pixels (64 to 16384), not '" + text + "'";
                return std::nullopt;
            }
        } else if (flag == "--frames") {
            if (!value(text)) {
                return std::nullopt;
            }
            // Zero is refused along with negative numbers, which keeps the default of -1 as the
            // one way to say that there is no limit.
            if (!parseInt(text, options.frames) || options.frames < 1) {
                error = "--frames wants a positive number, not '" + text + "'";
                return std::nullopt;
            }
        } else if (flag == "--data-dir") {
            if (!value(options.dataDir)) {
                return std::nullopt;
            }
        } else if (flag == "--screenshot") {
            if (!value(options.screenshot)) {
                return std::nullopt;
            }
        } else if (flag == "--script") {
            if (!value(options.script)) {
                return std::nullopt;
            }
        } else if (flag == "--dump-scene") {
            if (!value(options.dumpScene)) {
                return std::nullopt;
            }
        } else if (flag == "--frame-log") {
            if (!value(options.frameLog)) {
                return std::nullopt;
            }
        } else if (flag == "--fullscreen") {
            options.fullscreen = true;
        } else if (flag == "--fixed-step") {
            options.fixedStep = true;
        } else if (flag == "--showcase") {
            options.showcase = true;
        } else if (flag == "--timing") {
            options.timing = true;
        } else if (flag == "--level") {
            if (!value(options.level)) {
                return std::nullopt;
            }
            // The text is kept as typed after this check; isLevelFile() tells a later reader which
            // of the two forms it has.
            if (!isLevelName(options.level)) {
                error = "--level wants COMPLEXITY:INDEX (such as 0:3) or a FILE.umm, not '" + options.level + "'";
                return std::nullopt;
            }
        } else if (flag == "--draw-every-frame") {
            options.drawEveryFrame = true;
        } else if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--version") {
            options.version = true;
        } else {
            error = "unknown flag '" + flag + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace lx
