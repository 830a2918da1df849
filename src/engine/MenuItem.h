#pragma once
// A button inside a Menu. The menu calls selected()/unselected() while a finger is on it and
// activate() when the touch ends on it; activate runs the callback with the button.
#include <functional>

#include "engine/Node.h"

namespace lx {

class MenuItem;
using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
public:
    static MenuItem* create(const MenuCallback& callback = nullptr);
    bool init() override;
    bool initWithCallback(const MenuCallback& callback);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const MenuCallback& callback) { callback_ = callback; }
    // The touchable area in the parent's space.
    virtual Rect rect() const;
    // How round the corners of the button's picture are, in its own points (0: square; half the
    // shorter side: a round button): the hover and focus rings follow that shape.
    void setOutlineRadius(float radius) { outlineRadius_ = radius; }
    float getOutlineRadius() const { return outlineRadius_; }

public:
    MenuItem();

protected:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    float outlineRadius_ = 0.0f;
};

}  // namespace lx
