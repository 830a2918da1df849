#pragma once
// What every backend does with the input it reads: hands it to the event dispatcher at the
// start of the next frame (Director::queueInput), so that a touch, a key or the wheel never
// reaches the scene in the middle of an update or a draw. The backends differ only in how they
// read the window's or the page's events and turn them into design points.
#include "engine/Geometry.h"
#include "engine/KeyCode.h"

namespace lx {

enum class TouchPhase { Began, Moved, Ended };

class QueuedInput {
public:
    QueuedInput() = delete;

    static void touch(TouchPhase phase, int id, const Vec2& design);
    // The pointer moving with no button held (buttons light up under it).
    static void hover(const Vec2& design);
    // Wheel steps away from the player (positive) zoom in, about `design`.
    static void scroll(float steps, const Vec2& design);
    // A key pressed and released: the backends report a key once, as it goes down.
    static void key(KeyCode key, KeyModifiers modifiers);
};

}  // namespace lx
