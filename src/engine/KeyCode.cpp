/*
 * Translates key codes to text and back. Both directions rest on one mapping: reading a name walks
 * the codes and compares each one's printed name, so the two cannot drift apart. Named keys come
 * from a table; digits, letters and function keys come from arrays indexed by distance from the
 * first code of their run.
 */
#include "engine/KeyCode.h"

#include <cstring>

namespace lx {

namespace {

struct KeyName {
    KeyCode code;
    const char* name;
};

constexpr KeyName kNames[] = {
    {KeyCode::Back, "Back"},
    {KeyCode::Enter, "Enter"},
    {KeyCode::Space, "Space"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Plus, "Plus"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"},
    {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::Menu, "Menu"},
};

}  // namespace

const char* keyCodeName(KeyCode code) {
    for (const KeyName& k : kNames) {
        if (k.code == code)
            return k.name;
    }
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const functions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    int c = static_cast<int>(code);
    // This and the two ranges below need the enumerators contiguous and in array order: C is A +
    // 2, and letters[2] is "C".
    if (c >= static_cast<int>(KeyCode::Num0) && c <= static_cast<int>(KeyCode::Num9)) {
        return digits[c - static_cast<int>(KeyCode::Num0)];
    }
    if (c >= static_cast<int>(KeyCode::A) && c <= static_cast<int>(KeyCode::Z)) {
        return letters[c - static_cast<int>(KeyCode::A)];
    }
    if (c >= static_cast<int>(KeyCode::F1) && c <= static_cast<int>(KeyCode::F12)) {
        return functions[c - static_cast<int>(KeyCode::F1)];
    }
    return "Unknown";
}

KeyCode keyCodeFromName(const char* name) {
    if (!name)
        return KeyCode::Unknown;
    // Escape is an alias of Back and prints as "Back", so the loop below could not match this
    // spelling.
    if (std::strcmp(name, "Escape") == 0)
        return KeyCode::Back;
    // The bounds are the first and last named enumerators; a key declared after F12 would not be
    // found until the bound moves.
    for (int c = static_cast<int>(KeyCode::Back); c <= static_cast<int>(KeyCode::F12); ++c) {
        if (std::strcmp(keyCodeName(static_cast<KeyCode>(c)), name) == 0)
            return static_cast<KeyCode>(c);
    }
    return KeyCode::Unknown;
}

}  // namespace lx
