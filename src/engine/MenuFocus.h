#pragma once
// Keyboard control of the buttons under one node (a dialog, a screen): Tab / Shift+Tab and the
// arrow keys move a focus ring from button to button, Enter or Space presses the one in focus,
// and Escape (the back key) runs the back action. Add it as a child of that node: its key
// listener hangs on the scene graph, so the topmost such node (the newest dialog) hears the keys
// first, and while it is there the screens under it hear none of these keys.
//
// The buttons are looked up at every key: those of enabled, visible menus under the parent that
// are themselves enabled and visible with their middle on the screen (or inside a clipped list,
// which scrolls them into view), in reading order (rows from the top, left to
// right). The ring appears with the first of these keys, on the default button when there is one.
#include <functional>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace lx {

class EventListenerKeyboard;
class FocusRing;

class MenuFocus : public Node {
public:
    static MenuFocus* create();
    ~MenuFocus() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Takes the ring off a button that was turned off or hidden (a dialog covers the screen or
    // flies out), and puts it back on one that rebuilt its pictures.
    void update(float dt) override;

    // What Escape does (close, back); none: Escape is only kept from the screens below.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // The button the ring starts on, and the one Enter presses while no button has the ring.
    void setDefaultItem(MenuItem* item) { defaultItem_ = item; }
    // Runs when the ring moves onto a button (a scrolled list brings it into view).
    void setOnFocus(std::function<void(MenuItem*)> handler) { onFocus_ = std::move(handler); }
    // Keys the node handles itself before the ring's (a level table's arrows); true: handled.
    void setOwnKeys(std::function<bool(KeyCode, const KeyModifiers&)> handler) { ownKeys_ = std::move(handler); }

    // Acts on one key; false for a key it leaves to others.
    bool handleKey(KeyCode code, const KeyModifiers& modifiers);
    // The button under the ring, or null (none yet, or it went away or was turned off).
    MenuItem* getFocusedItem() const;
    // The buttons the keys move over, in reading order.
    std::vector<MenuItem*> focusableItems() const;
    // Takes the ring away (a mouse click or move makes the keyboard's place moot).
    void clearFocus();

    static constexpr const char* kNodeName = "MenuFocus";

public:
    MenuFocus();

private:
    void focus(MenuItem* item);
    void step(int by);
    void moveToward(const Vec2& direction);
    void press();
    // Puts the ring on the focused button again when the button rebuilt its pictures.
    void refreshRing();

    RefPtr<EventListenerKeyboard> listener_;
    std::function<void()> backAction_;
    std::function<bool(KeyCode, const KeyModifiers&)> ownKeys_;
    std::function<void(MenuItem*)> onFocus_;
    RefPtr<MenuItem> defaultItem_;
    RefPtr<MenuItem> focused_;
    RefPtr<FocusRing> ring_;
};

}  // namespace lx
