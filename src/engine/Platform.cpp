/*
 * Answers two questions about the device: which language it uses and what text is on its
 * clipboard. The language comes from an override if one is set, otherwise from the environment,
 * cut down to two letters. The clipboard always keeps its own copy of the text and notes whether
 * the installed hook took it too; that flag decides where the next read goes. Both states are
 * function-local statics, built on first use.
 */
#include "engine/Platform.h"

#include <cctype>
#include <cstdlib>

namespace lx {

namespace {

std::string& languageOverride() {
    static std::string code;
    return code;
}

// "pt_BR.UTF-8" -> "pt"; "" when the value names no language.
std::string languageFrom(const char* value) {
    if (!value || !*value)
        return "";
    std::string v(value);
    if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0)
        return "";
    if (v.size() < 2 || !std::isalpha(static_cast<unsigned char>(v[0])) ||
        !std::isalpha(static_cast<unsigned char>(v[1]))) {
        return "";
    }
    // A letter in third place means a longer code: "eng" gives "", while "pt_BR" passes because
    // '_' is no letter.
    if (v.size() > 2 && std::isalpha(static_cast<unsigned char>(v[2])))
        return "";  // three-letter codes
    std::string code;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(v[0])));
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(v[1])));
    return code;
}

struct Clipboard {
    Platform::ClipboardHooks hooks;
    std::string text;
    bool systemHolds = false;
};

Clipboard& clipboard() {
    static Clipboard board;
    return board;
}

}  // namespace

std::string Platform::getCurrentLanguageCode() {
    if (!languageOverride().empty())
        return languageOverride();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string code = languageFrom(value);
        // The first non-empty variable decides, even when it names no language: LC_ALL=C with
        // LANG=pt_BR gives "en", not "pt".
        return code.empty() ? "en" : code;
    }
    return "en";
}

void Platform::setLanguageOverride(const std::string& code) {
    languageOverride() = code;
}

void Platform::setClipboardText(const std::string& text) {
    Clipboard& board = clipboard();
    board.text = text;
    // False when there is no set hook or it refuses the text; reads then use the copy stored
    // above.
    board.systemHolds = board.hooks.set && board.hooks.set(text);
}

std::string Platform::getClipboardText() {
    Clipboard& board = clipboard();
    return board.systemHolds && board.hooks.get ? board.hooks.get() : board.text;
}

void Platform::setClipboardHooks(ClipboardHooks hooks) {
    Clipboard& board = clipboard();
    board.hooks = std::move(hooks);
    // The new hooks have taken no text yet, so reads return the kept copy until a set succeeds.
    board.systemHolds = false;
}

}  // namespace lx
