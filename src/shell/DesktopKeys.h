#pragma once
// The keys that work on every screen of the desktop game, before any screen or dialog hears
// them: F11 or Alt+Enter switch full screen, M switches the sound as the settings switch does,
// Ctrl+Q saves and quits.
#include <functional>

#include "engine/KeyCode.h"
#include "engine/RefPtr.h"

namespace lx {
class EventListenerKeyboard;
}

class DesktopKeys {
public:
    // Ahead of every screen's and dialog's listener (a playing video's blocker still comes first).
    static constexpr int kPriority = -10;

    DesktopKeys();
    ~DesktopKeys();
    DesktopKeys(const DesktopKeys&) = delete;
    DesktopKeys& operator=(const DesktopKeys&) = delete;

    // Starts listening; `beforeQuit` runs on Ctrl+Q before the program is asked to end.
    void install(std::function<void()> beforeQuit);
    void uninstall();

    // Acts on one key; false for a key it leaves to the screens.
    bool handleKey(lx::KeyCode key, const lx::KeyModifiers& modifiers);

private:
    void switchSound();

    lx::RefPtr<lx::EventListenerKeyboard> listener;
    std::function<void()> beforeQuit;
};
