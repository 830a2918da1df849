#pragma once
// Facts about the device.
#include <functional>
#include <string>

namespace lx {

class Platform {
public:
    // Two lower-case letters from LC_ALL, LC_MESSAGES or LANG ("pt_BR.UTF-8" -> "pt");
    // "en" when none is set or it is "C"/"POSIX".
    static std::string getCurrentLanguageCode();
    // Tests and the desktop flags override the device language; "" removes the override.
    static void setLanguageOverride(const std::string& code);

    // The text clipboard. A backend with a system clipboard routes it there; without one (tests,
    // tools, a failing system) the text is kept in this process, so a paste here still finds it.
    static void setClipboardText(const std::string& text);
    static std::string getClipboardText();
    struct ClipboardHooks {
        // Answers whether the system took the text.
        std::function<bool(const std::string&)> set;
        std::function<std::string()> get;
    };
    // Empty hooks go back to the in-process clipboard.
    static void setClipboardHooks(ClipboardHooks hooks);
};

}  // namespace lx
