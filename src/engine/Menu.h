#pragma once
// A button container: turns taps into its buttons' callbacks. It sees touches before the
// fixed-priority listeners (topmost menu first) and keeps a touch it takes from them. Its
// opacity and colour pass on to its buttons. Like a layer it fills the window; it is placed
// at the window's centre, so items are positioned relative to it (setPosition(Vec2::ZERO)
// makes item positions screen positions). On the desktop the button under the mouse pointer
// wears a pale ring while the menu is enabled.
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"

namespace lx {

class EventListenerMouse;
class EventListenerTouchOneByOne;
class FocusRing;

class Menu : public Layer {
public:
    static Menu* create();
    // Menu::create(play, settings, shop): the items in drawing order.
    template <typename... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Layer::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    void onEnter() override;
    void onExit() override;
    // The button under the mouse pointer, wearing the hover ring.
    MenuItem* getHoveredItem() const { return hoveredItem_; }

public:
    Menu();
    ~Menu() override;

protected:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    MenuItem* itemForTouch(Touch* touch) const;
    MenuItem* itemAt(const Vec2& screenPoint) const;
    void onMouseMove(const Vec2& screenPoint);
    void hover(MenuItem* item);
    // Buttons only; anything else is refused with a log line.
    bool acceptsChild(const Node* child) const;

    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;
    RefPtr<EventListenerMouse> mouseListener_;
    MenuItem* hoveredItem_ = nullptr;
    RefPtr<FocusRing> hoverRing_;
};

}  // namespace lx
