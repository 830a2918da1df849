#include "engine/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FocusRing.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"

namespace lx {

namespace {

// A node under the scope that carries a focus of its own is another dialog: its buttons are not ours.
bool hasOwnFocus(const Node* node, const MenuFocus* ours) {
    const std::vector<Node*>& children = node->getChildren();
    return std::any_of(children.begin(), children.end(), [ours](const Node* child) {
        return child != ours && dynamic_cast<const MenuFocus*>(child) != nullptr;
    });
}

Vec2 centreOnScreen(const MenuItem* item) {
    const Size& size = item->getContentSize();
    return item->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

// A panel slid off the screen keeps its buttons on and visible; the keys must not reach them.
bool onScreen(const MenuItem* item) {
    const Size window = Director::getInstance()->getWinSize();
    return Rect(Vec2::ZERO, window).containsPoint(centreOnScreen(item));
}

// Inside a clipping node a button may lie beyond the screen: the list scrolls to it.
void collectItems(const Node* node, const MenuFocus* ours, bool clipped, std::vector<MenuItem*>& out) {
    for (Node* child : node->getChildrenInDrawOrder()) {
        if (!child->isVisible() || hasOwnFocus(child, ours)) {
            continue;
        }
        if (auto* menu = dynamic_cast<Menu*>(child)) {
            if (!menu->isEnabled()) {
                continue;
            }
            for (Node* entry : menu->getChildrenInDrawOrder()) {
                auto* item = dynamic_cast<MenuItem*>(entry);
                if (item != nullptr && item->isVisible() && item->isEnabled() && (clipped || onScreen(item))) {
                    out.push_back(item);
                }
            }
            continue;
        }
        collectItems(child, ours, clipped || dynamic_cast<ClippingNode*>(child) != nullptr, out);
    }
}

float heightOnScreen(const MenuItem* item) {
    const Size& size = item->getContentSize();
    return std::abs(item->convertToWorldSpace(Vec2(0, size.height)).y - item->convertToWorldSpace(Vec2::ZERO).y);
}

// Rows from the top of the screen, each left to right; buttons whose centres lie within half a
// button's height share a row.
void sortInReadingOrder(std::vector<MenuItem*>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const MenuItem* a, const MenuItem* b) { return centreOnScreen(a).y > centreOnScreen(b).y; });
    auto rowStart = items.begin();
    while (rowStart != items.end()) {
        const float rowY = centreOnScreen(*rowStart).y;
        const float tolerance = heightOnScreen(*rowStart) * 0.5f;
        auto rowEnd = std::find_if(rowStart, items.end(),
                                   [&](const MenuItem* item) { return rowY - centreOnScreen(item).y > tolerance; });
        std::stable_sort(rowStart, rowEnd, [](const MenuItem* a, const MenuItem* b) {
            return centreOnScreen(a).x < centreOnScreen(b).x;
        });
        rowStart = rowEnd;
    }
}

}  // namespace

MenuFocus::MenuFocus() = default;

MenuFocus::~MenuFocus() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

MenuFocus* MenuFocus::create() {
    auto* focus = new MenuFocus();
    return initialized(focus, focus->init());
}

bool MenuFocus::init() {
    if (!Node::init()) {
        return false;
    }
    setName(kNodeName);
    listener_ = EventListenerKeyboard::create();
    listener_->onKeyPressed = [this](KeyCode code, Event* event) {
        const auto* keyboard = static_cast<EventKeyboard*>(event);
        if (handleKey(code, keyboard->getModifiers())) {
            event->stopPropagation();
        }
    };
    return true;
}

void MenuFocus::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

void MenuFocus::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    clearFocus();
    Node::onExit();
}

void MenuFocus::update(float /*dt*/) {
    if (!focused_) {
        return;
    }
    if (getFocusedItem() == nullptr) {
        clearFocus();
    } else if (ring_ && ring_->getParent() != focused_.get()) {
        refreshRing();
    }
}

std::vector<MenuItem*> MenuFocus::focusableItems() const {
    std::vector<MenuItem*> items;
    if (getParent() != nullptr && getParent()->isVisibleWithAncestors()) {
        collectItems(getParent(), this, false, items);
    }
    sortInReadingOrder(items);
    return items;
}

MenuItem* MenuFocus::getFocusedItem() const {
    if (!focused_) {
        return nullptr;
    }
    const std::vector<MenuItem*> items = focusableItems();
    return std::find(items.begin(), items.end(), focused_.get()) != items.end() ? focused_.get() : nullptr;
}

bool MenuFocus::handleKey(KeyCode code, const KeyModifiers& modifiers) {
    if (ownKeys_ && ownKeys_(code, modifiers)) {
        return true;
    }
    if (getFocusedItem() == nullptr) {
        clearFocus();  // its button went away or was turned off
    }
    switch (code) {
        case KeyCode::Tab:
            step(modifiers.shift ? -1 : 1);
            return true;
        case KeyCode::Left:
            moveToward(Vec2(-1, 0));
            return true;
        case KeyCode::Right:
            moveToward(Vec2(1, 0));
            return true;
        case KeyCode::Up:
            moveToward(Vec2(0, 1));
            return true;
        case KeyCode::Down:
            moveToward(Vec2(0, -1));
            return true;
        case KeyCode::Enter:
            if (modifiers.alt) {
                return false;  // the window's full-screen switch
            }
            press();
            return true;
        case KeyCode::Space:
            press();
            return true;
        case KeyCode::Back:
            if (backAction_) {
                // The action may close this node's dialog and take this node with it.
                RefPtr<MenuFocus> keep(this);
                const std::function<void()> action = backAction_;
                action();
            }
            return true;
        default:
            return false;
    }
}

void MenuFocus::focus(MenuItem* item) {
    if (item == nullptr) {
        clearFocus();
        return;
    }
    focused_ = item;
    if (onFocus_) {
        onFocus_(item);
    }
    refreshRing();
}

void MenuFocus::refreshRing() {
    if (!focused_) {
        return;
    }
    if (!ring_) {
        ring_ = FocusRing::create(FocusRing::Style::Focus);
    }
    if (ring_->getParent() != focused_.get()) {
        ring_->removeFromParent();
        focused_->addChild(ring_.get(), FocusRing::kZOrder);
    }
    ring_->surround(Rect(Vec2::ZERO, focused_->getContentSize()), focused_->getOutlineRadius());
}

void MenuFocus::clearFocus() {
    focused_ = nullptr;
    if (ring_) {
        ring_->removeFromParent();
    }
}

// The first key shows the ring where it starts; later ones move it, going round at the ends.
void MenuFocus::step(int by) {
    const std::vector<MenuItem*> items = focusableItems();
    if (items.empty()) {
        return;
    }
    auto at = std::find(items.begin(), items.end(), focused_.get());
    if (at == items.end()) {
        auto start = std::find(items.begin(), items.end(), defaultItem_.get());
        focus(start != items.end() ? *start : items.front());
        return;
    }
    const auto count = static_cast<long>(items.size());
    const long index = ((at - items.begin()) + by + count) % count;
    focus(items[static_cast<size_t>(index)]);
}

// The nearest button that way, counting a sideways offset twice; with none that way, the next
// or previous in reading order.
void MenuFocus::moveToward(const Vec2& direction) {
    if (!focused_) {
        step(1);
        return;
    }
    const Vec2 from = centreOnScreen(focused_.get());

    MenuItem* best = nullptr;
    float bestScore = 0.0f;
    for (MenuItem* item : focusableItems()) {
        const Vec2 offset = centreOnScreen(item) - from;
        const float along = offset.x * direction.x + offset.y * direction.y;
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        if (item == focused_.get() || along <= 1.0f) {
            continue;
        }
        const float score = along + 2.0f * across;
        if (best == nullptr || score < bestScore) {
            best = item;
            bestScore = score;
        }
    }
    if (best != nullptr) {
        focus(best);
    } else {
        // Right and down read on, left and up read back (y grows upwards).
        step(direction.x > 0 || direction.y < 0 ? 1 : -1);
    }
}

void MenuFocus::press() {
    MenuItem* item = getFocusedItem();
    if (item == nullptr) {
        const std::vector<MenuItem*> items = focusableItems();
        if (defaultItem_ && std::find(items.begin(), items.end(), defaultItem_.get()) != items.end()) {
            item = defaultItem_.get();
        } else {
            step(1);
            return;
        }
    }
    // The button's action may close this dialog and take this node with it.
    RefPtr<MenuFocus> keep(this);
    RefPtr<MenuItem> pressed(item);
    pressed->activate();
}

}  // namespace lx
