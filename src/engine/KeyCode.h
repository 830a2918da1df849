#pragma once
// Our own key codes; the backend maps its keys to these (Escape and the phone's back key
// both become Back).
namespace lx {

enum class KeyCode {
    Unknown,
    Back,  // Escape on the desktop
    Escape = Back,
    Enter,
    Space,
    Tab,
    Backspace,
    Delete,
    Plus,   // '+' or keypad plus: zoom in
    Minus,  // '-' or keypad minus: zoom out
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Menu,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// The modifier keys held down with a key: Ctrl+Z undoes, Shift+Tab goes back, Alt+Enter fills the screen.
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool none() const { return !shift && !ctrl && !alt; }
    bool operator==(const KeyModifiers&) const = default;
};

// "Back", "A", "F1", ... for logs and scripts.
const char* keyCodeName(KeyCode code);
// The inverse of keyCodeName; Unknown for an unknown name.
KeyCode keyCodeFromName(const char* name);

}  // namespace lx
