/*
 * Maps a design area onto a frame of pixels. setFrameSize and setDesignResolutionSize both go
 * through updateDesignResolution, which derives the scale and the adjusted design size from the
 * requested size, so repeated resizes do not build on each other. Visible size and pixel
 * conversion are worked out from these on demand. The factory and the context attributes are
 * shared by all views.
 */
#include "engine/View.h"

#include "engine/Director.h"

#include <algorithm>
#include <cmath>

namespace lx {

namespace {

View::Factory& factory() {
    static View::Factory f;
    return f;
}

ContextAttributes& attributes() {
    static ContextAttributes a;
    return a;
}

}  // namespace

View* View::create(const std::string& title) {
    if (factory()) {
        // A factory that returns null falls through to the headless view.
        if (View* view = factory()(title))
            return view;
    }
    View* view = createHeadless(Size(2048, 1536));
    view->title_ = title;
    return view;
}

View* View::createHeadless(const Size& frameSizeInPixels) {
    auto* view = new View();
    view->autorelease();
    view->setFrameSize(frameSizeInPixels.width, frameSizeInPixels.height);
    return view;
}

void View::setFactory(Factory f) {
    factory() = std::move(f);
}

void View::setContextAttributes(const ContextAttributes& a) {
    attributes() = a;
}

ContextAttributes View::getContextAttributes() {
    return attributes();
}

void View::setFrameSize(float width, float height) {
    const Size before = getVisibleSize();
    frameSize_ = Size(width, height);
    updateDesignResolution();
    const Size after = getVisibleSize();
    // Growing the frame from 2048x1536 to 4096x3072 at a fixed width of 2048 only doubles the
    // scale; the visible size stays, so the director is not told.
    if (after.width != before.width || after.height != before.height) {
        Director::getInstance()->visibleSizeChanged();
    }
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    requestedDesignSize_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void View::updateDesignResolution() {
    Director::getInstance()->noteSceneChange();
    if (frameSize_.width <= 0 || frameSize_.height <= 0 || requestedDesignSize_.width <= 0 ||
        requestedDesignSize_.height <= 0) {
        // Keeps the last scale and design size, so the scales never become zero divisors.
        return;
    }
    designSize_ = requestedDesignSize_;
    switch (policy_) {
        case ResolutionPolicy::FIXED_WIDTH:
            // A 1024x768 frame with a design width of 2048 gives scale 0.5 and a design height of
            // 768 / 0.5 = 1536.
            scaleX_ = scaleY_ = frameSize_.width / designSize_.width;
            designSize_.height = frameSize_.height / scaleY_;
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_ = frameSize_.height / designSize_.height;
            designSize_.width = frameSize_.width / scaleX_;
            break;
        case ResolutionPolicy::SHOW_ALL:
            // The smaller ratio makes both sides fit: a 500x500 design in a 1000x500 frame gets
            // scale 1 and 250 pixels free at left and right.
            scaleX_ = scaleY_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
            break;
    }
}

Size View::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::SHOW_ALL)
        return designSize_;
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
}

Vec2 View::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2((designSize_.width - visible.width) * 0.5f, (designSize_.height - visible.height) * 0.5f);
}

Vec2 View::convertFrameToDesign(float pixelX, float pixelY) const {
    // The design area is centred in the frame (letterboxing for SHOW_ALL only).
    float offsetX = (frameSize_.width - designSize_.width * scaleX_) * 0.5f;
    float offsetY = (frameSize_.height - designSize_.height * scaleY_) * 0.5f;
    float x = (pixelX - offsetX) / scaleX_;
    // Subtracting from the frame height turns y upward. In that 1000x500 frame, pixel (250, 500)
    // becomes design point (0, 0).
    float y = (frameSize_.height - pixelY - offsetY) / scaleY_;
    return Vec2(x, y);
}

}  // namespace lx
