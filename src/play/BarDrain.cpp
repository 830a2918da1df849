#include "play/BarDrain.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/View.h"

namespace {

// The length of one window pixel in points (the game's scene is drawn unscaled).
float pointsPerPixel() {
    const lx::Director* director = lx::Director::getInstance();
    const lx::View* view = director->getOpenGLView();
    const float pixelsWide = view ? view->getFrameSize().width : 0.0f;
    return pixelsWide > 0.0f ? director->getWinSize().width / pixelsWide : 1.0f;
}

}  // namespace

BarDrain* BarDrain::create(float duration, const lx::Vec2& position) {
    auto* drain = new BarDrain();
    drain->initWithDuration(duration);
    drain->end_ = position;
    return lx::autoreleased(drain);
}

BarDrain* BarDrain::clone() const {
    return create(duration_, end_);
}

void BarDrain::update(float t) {
    const float length = delta_.length();
    if (t >= 1.0f || length <= 0.0f) {
        lx::MoveTo::update(t);  // the end exactly, wherever the pixels fall
        return;
    }
    const float step = pointsPerPixel();
    const float travelled = std::round(t * length / step) * step;
    lx::MoveTo::update(std::min(travelled / length, 1.0f));
}
