/*
 * Turns touches and mouse moves into button presses and a hover outline. A touch selects the item
 * under it, the selection follows the finger, and lifting it activates whichever item is selected
 * at that moment. Two pieces of state drive this: selectedItem_ for the press and hoveredItem_ for
 * the mouse, both non-owning as used here, so they are cleared when their item is removed or the
 * menu leaves the scene. The listeners are created once at initialisation, and registered and
 * unregistered as the menu enters and exits.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FocusRing.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace lx {

Menu::Menu() {
    cascades_ = true;
}

Menu::~Menu() {
    // Null when initialisation failed before the listeners were made. The release balances the
    // retain() in initWithArray().
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
    if (mouseListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(mouseListener_.get());
    }
}

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return initialized(menu, menu->initWithArray(items));
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    Size win = Director::getInstance()->getWinSize();
    // A layer's position is its bottom-left corner, so item coordinates count from the middle of
    // the window: (400, 300) in an 800 by 600 one.
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped without using up a z order. Later items get higher ones and so
        // win where items overlap.
        if (item)
            addChild(item, z++);
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    mouseListener_ = EventListenerMouse::create();
    mouseListener_->onMouseMove = [this](EventMouse* event) { onMouseMove(event->getLocation()); };
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Only the hover goes at once. An item already pressed stays selected until its touch ends,
    // where onTouchEnded() checks enabled_ again and does not activate it.
    if (!enabled)
        hover(nullptr);
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    if (!acceptsChild(child))
        return;
    Layer::addChild(child, localZOrder, tag);
}

void Menu::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!acceptsChild(child))
        return;
    Layer::addChild(child, localZOrder, name);
}

bool Menu::acceptsChild(const Node* child) const {
    // A menu holds buttons only: the touch handling relies on it.
    if (dynamic_cast<const MenuItem*>(child))
        return true;
    log("Menu: only buttons can be added, not %s",
        child && !child->getName().empty() ? child->getName().c_str() : "a plain node");
    return false;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Both pointers are dropped while the child still exists. The selection goes without calling
    // unselected(), and the touch then ends with nothing to activate.
    if (child == selectedItem_)
        selectedItem_ = nullptr;
    if (child == hoveredItem_)
        hover(nullptr);
    Layer::removeChild(child, cleanup);
}

void Menu::onEnter() {
    Layer::onEnter();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Guards against registering the same listener twice.
    if (!listener_->isRegistered()) {
        dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
    }
    if (!mouseListener_->isRegistered()) {
        dispatcher->addEventListenerWithSceneGraphPriority(mouseListener_.get(), this);
    }
}

void Menu::onExit() {
    // A press cut short by leaving the scene is undone, not activated, so the item does not come
    // back looking pressed.
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_ = nullptr;
    }
    hover(nullptr);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    Director::getInstance()->getEventDispatcher()->removeEventListener(mouseListener_.get());
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    return itemAt(touch->getLocation());
}

MenuItem* Menu::itemAt(const Vec2& screenPoint) const {
    const auto& items = getChildren();
    // Topmost first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The unchecked cast holds because both addChild() overloads let only MenuItems in. The
        // hover ring is no exception, being a child of the item and not of the menu.
        auto* item = static_cast<MenuItem*>(*it);
        // A hidden or disabled item does not block the point; an item beneath it can still be hit.
        if (!item->isVisible() || !item->isEnabled())
            continue;
        // Testing in the item's own space takes its position, scale and rotation into account, so
        // a plain rectangle from the origin is enough.
        Vec2 local = item->convertToNodeSpace(screenPoint);
        const Size& size = item->getContentSize();
        if (Rect(Vec2::ZERO, size).containsPoint(local))
            return item;
    }
    return nullptr;
}

void Menu::onMouseMove(const Vec2& screenPoint) {
    hover(enabled_ && isVisibleWithAncestors() ? itemAt(screenPoint) : nullptr);
}

void Menu::hover(MenuItem* item) {
    if (item == hoveredItem_)
        return;
    hoveredItem_ = item;
    // A single ring, made on first use, is moved from item to item, so it must leave its old
    // parent before it is added to the next.
    if (hoverRing_)
        hoverRing_->removeFromParent();
    if (!item)
        return;
    if (!hoverRing_)
        hoverRing_ = FocusRing::create(FocusRing::Style::Hover);
    item->addChild(hoverRing_.get(), FocusRing::kZOrder - 1);
    hoverRing_->surround(Rect(Vec2::ZERO, item->getContentSize()), item->getOutlineRadius());
}

bool Menu::onTouchBegan(Touch* touch) {
    // While an item is held, a second finger cannot press another one.
    if (!enabled_ || !isVisibleWithAncestors() || selectedItem_)
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_)
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    // May become null when the finger slides off the items; sliding onto one selects it again,
    // even if it is not the one first pressed.
    selectedItem_ = item;
    if (selectedItem_)
        selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    (void)touch;
    if (!selectedItem_)
        return;
    MenuItem* item = selectedItem_;
    // Cleared before activate(), whose action may remove the item or take the menu off the scene;
    // onExit() and removeChild() then find no selection left to undo.
    selectedItem_ = nullptr;
    item->unselected();
    if (enabled_)
        item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = nullptr;
}

}  // namespace lx
