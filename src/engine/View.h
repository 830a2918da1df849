#pragma once
// The drawing surface: the window's size in pixels and how the design resolution maps onto
// it. The backend creates it (with a window) through the factory it installs; headless it is
// a plain object with a frame size of its own.
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace lx {

enum class ResolutionPolicy {
    FIXED_WIDTH,   // the full design width is visible; the visible height follows the aspect ratio
    FIXED_HEIGHT,  // the full design height is visible
    SHOW_ALL,      // the whole design area, letterboxed
};

// Surface attributes a backend asks its window system for.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24;
    int stencil = 8;
};

class View : public Ref {
public:
    // Uses the installed factory (the desktop backend opens a window); headless when none.
    static View* create(const std::string& title);
    static View* createHeadless(const Size& frameSizeInPixels);
    using Factory = std::function<View*(const std::string& title)>;
    static void setFactory(Factory factory);

    static void setContextAttributes(const ContextAttributes& attributes);
    static ContextAttributes getContextAttributes();

    // Pixels of the window; called by the backend when the window changes size.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design resolution as adjusted by the policy (FIXED_WIDTH: 2048 x visible height).
    const Size& getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design point.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Window pixel (origin top-left, y down) to design point (origin bottom-left, y up).
    Vec2 convertFrameToDesign(float pixelX, float pixelY) const;
    void setTitle(const std::string& title) { title_ = title; }

    // Backend hooks: present the frame and tell whether the window wants to close.
    virtual void swapBuffers() {}
    virtual bool windowShouldClose() { return false; }
    virtual void end() {}
    // Full screen on or off (a desktop window); a view without a window only remembers it.
    virtual void setFullscreen(bool on) { fullscreen_ = on; }
    bool isFullscreen() const { return fullscreen_; }

public:
    View() = default;

protected:
    void updateDesignResolution();

    std::string title_;
    Size frameSize_{2048, 1536};
    Size requestedDesignSize_{2048, 1536};
    Size designSize_{2048, 1536};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool fullscreen_ = false;
};

}  // namespace lx
