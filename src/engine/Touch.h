#pragma once
// One finger (or the mouse): locations in design points of the screen (origin bottom-left).
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace lx {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Location minus previous location.
    Vec2 getDelta() const { return location_ - previous_; }
    // Called by the dispatcher when the finger moves.
    void setLocation(const Vec2& location);

private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace lx
