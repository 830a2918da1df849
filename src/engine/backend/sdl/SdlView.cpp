/*
 * Opens a window with an OpenGL renderer or, where that is not chosen or fails, with a CPU
 * renderer drawing into the window's surface, and hands the renderer to the Director. After a
 * successful open exactly one of gl_ and soft_ is set, and the later methods branch on which.
 * refreshFrameSize() picks up a changed drawable or surface, and swapBuffers() shows the finished
 * frame. The destructor takes back what was handed out before it closes the window.
 */
#include "engine/backend/sdl/SdlView.h"

#include <SDL.h>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace lx {

namespace {
// Set once a view has opened completely and cleared by that same view's destructor; it does not
// own the view.
SdlView* currentView = nullptr;
}

void SdlView::install(const WindowOptions& options, std::optional<RendererChoice::Kind> only) {
    // The lambda holds its own copies of the options, since it runs later, when a view is created.
    View::setFactory([options, only](const std::string& title) -> View* {
        auto* view = new SdlView();
        return initialized(view, view->open(title, options, only));
    });
}

SdlView* SdlView::current() {
    return currentView;
}

bool SdlView::open(const std::string& title, const WindowOptions& options, std::optional<RendererChoice::Kind> only) {
    WindowOptions withTitle = options;
    // The surface bits set on View replace those in the options; size, full screen and the other
    // fields stay as installed.
    const ContextAttributes bits = View::getContextAttributes();
    withTitle.red = bits.red;
    withTitle.green = bits.green;
    withTitle.blue = bits.blue;
    withTitle.alpha = bits.alpha;
    withTitle.depth = bits.depth;
    withTitle.stencil = bits.stencil;
    if (!title.empty()) {
        withTitle.title = title;
    }
    setTitle(withTitle.title);
    const RendererChoice choice = only ? RendererChoice::only(*only) : RendererChoice::forThisDisplay();
    if (choice.software()) {
        if (!openSoftware(withTitle)) {
            return false;
        }
        describe(choice);
    } else if (openOpenGl(withTitle)) {
        describe(choice);
    } else if (only || !openSoftware(withTitle)) {
        // Reached when the one renderer asked for by `only` failed, without trying the other, or
        // when both failed.
        return false;
    } else {
        log("SdlView: no OpenGL window or renderer could be made: the software renderer draws instead");
        describe(RendererChoice::afterOpenGlFailed());
    }
    // No step from here on makes open() fail, so a view that did not open leaves the current view,
    // the clipboard and the Director as they were.
    currentView = this;
    // Recorded directly: the window was already created full screen if the options asked for it.
    fullscreen_ = options.fullscreen;
    installClipboard();
    refreshFrameSize();
    Director::getInstance()->setRenderer(renderer_);
    return true;
}

bool SdlView::openOpenGl(const WindowOptions& options) {
    WindowOptions withGl = options;
    withGl.opengl = true;
    if (!window_.open(withGl)) {
        return false;
    }
    gl_ = std::make_unique<GlRenderer>();
    if (!gl_->init(window_.isGles())) {
        log("SdlView: the OpenGL driver lacks what the renderer needs (%s)", window_.description().c_str());
        // The renderer shuts down while its context still exists. Then gl_ is emptied and the
        // window closed, so that openSoftware() can open window_ again without OpenGL.
        gl_->shutdown();
        gl_.reset();
        window_.close();
        return false;
    }
    renderer_ = gl_.get();
    return true;
}

bool SdlView::openSoftware(const WindowOptions& options) {
    WindowOptions withoutGl = options;
    withoutGl.opengl = false;
    if (!window_.open(withoutGl)) {
        return false;
    }
    surface_.attach(window_.handle());
    surface_.refresh();
    // The result of refresh() is not looked at; missing pixels are the sign of failure here.
    if (surface_.pixels() == nullptr) {
        log("SdlView: the window has no surface to draw into: %s", SDL_GetError());
        surface_.detach();
        window_.close();
        return false;
    }
    // Made last, so a non-null soft_ means that the window and its surface were there.
    soft_ = std::make_unique<SoftRenderer>();
    soft_->setSurface(surface_.pixels(), surface_.width(), surface_.height(), surface_.stride());
    renderer_ = soft_.get();
    return true;
}

void SdlView::describe(const RendererChoice& choice) {
    // Must run after one of the open methods has succeeded, since soft_ tells whose description to
    // take.
    const std::string how = soft_ ? surface_.description() : window_.description();
    rendererDescription_ = std::string(choice.name()) + " (" + how + "): " + choice.reason();
}

// The system clipboard lives as long as SDL's video part, that is, as long as the window.
void SdlView::installClipboard() {
    Platform::ClipboardHooks hooks;
    hooks.set = [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) {
            log("SdlView: the clipboard did not take the text (%s)", SDL_GetError());
            return false;
        }
        return true;
    };
    hooks.get = [] {
        char* text = SDL_GetClipboardText();
        // SDL hands over an allocation that the caller must free, so the text is copied first;
        // null becomes an empty string.
        std::string copy = text != nullptr ? text : "";
        SDL_free(text);
        return copy;
    };
    Platform::setClipboardHooks(std::move(hooks));
}

SdlView::~SdlView() {
    // A view that failed to open, or that a later one has replaced, must leave the hooks and the
    // Director to the current view.
    if (currentView == this) {
        Platform::setClipboardHooks({});
        currentView = nullptr;
        // Takes back only its own renderer; one set by others since then stays.
        if (renderer_ != nullptr && Director::getInstance()->getRenderer() == renderer_) {
            Director::getInstance()->setRenderer(nullptr);
        }
    }
    // The renderer shuts down before window_.close() deletes its GL context, and the surface is
    // detached before its window is destroyed.
    if (gl_) {
        gl_->shutdown();
    }
    gl_.reset();
    soft_.reset();
    surface_.detach();
    window_.close();
}

void SdlView::refreshFrameSize() {
    int width = 0;
    int height = 0;
    if (soft_) {
        // Comes before the size is read: after a resize the old surface's size and pixels no
        // longer count.
        adoptNewSurface();
        width = surface_.width();
        height = surface_.height();
    } else if (gl_) {
        window_.drawableSize(width, height);
        if (width > 0 && height > 0) {
            gl_->setDrawableSize(width, height);
        }
    }
    // With no usable size the engine keeps the last one and never hears of a zero frame.
    if (width <= 0 || height <= 0) {
        return;
    }
    const Size& current = getFrameSize();
    if (current.width != width || current.height != height) {
        setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
}

float SdlView::pixelScale() const {
    int windowWidth = 0;
    int windowHeight = 0;
    windowSize(windowWidth, windowHeight);
    int drawableWidth = 0;
    int drawableHeight = 0;
    window_.drawableSize(drawableWidth, drawableHeight);
    // Only the widths are compared: a window 1280 wide with a drawable of 2560 gives 2. Without a
    // window both are 0 and the scale is 1.
    return windowWidth > 0 && drawableWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f;
}

void SdlView::windowSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (window_.handle()) {
        SDL_GetWindowSize(window_.handle(), &width, &height);
    }
}

Image SdlView::readFrame() {
    return soft_ ? soft_->readFrame() : gl_ ? gl_->readFrame() : Image();
}

void SdlView::setKeepsLastFrame(bool keep) {
    if (soft_) {
        soft_->setKeepsLastFrame(keep);
    }
}

std::vector<std::string> SdlView::residentTextures() const {
    return soft_ ? soft_->residentTextures() : gl_ ? gl_->residentTextures() : std::vector<std::string>();
}

void SdlView::finish() {
    // The CPU renderer has drawn everything by the time a draw returns.
    if (gl_) {
        gl_->finish();
    }
}

void SdlView::swapBuffers() {
    if (soft_) {
        present(surface_, *soft_);
    } else if (gl_) {
        window_.present();
    }
}

void SdlView::present(SdlWindowSurface& surface, SoftRenderer& renderer) {
    const bool shown = renderer.windowDrawnWhole() ? surface.showWhole() : surface.show(renderer.windowPartsDrawn());
    if (!shown) {
        renderer.surfaceLost();  // made anew on the way (a resize): the next frame is drawn whole
    }
    // Told in both cases, after surfaceLost() where the surface was gone.
    renderer.windowShown();
}

// Needs soft_, which both callers check first.
bool SdlView::adoptNewSurface() {
    if (!surface_.refresh()) {
        return false;
    }
    soft_->surfaceLost();
    soft_->setSurface(surface_.pixels(), surface_.width(), surface_.height(), surface_.stride());
    return true;
}

bool SdlView::showAgain() {
    if (!soft_) {
        return false;  // a swapped back buffer holds nothing known: the frame is drawn again
    }
    // A surface made anew does not hold the last frame, so it is not shown; the renderer already
    // points at it for the redraw.
    return !adoptNewSurface() && surface_.showWhole();
}

void SdlView::end() {
    // Only raises the flag that windowShouldClose() reports; the window stays open until the view
    // is destroyed.
    closeRequested_ = true;
}

void SdlView::setFullscreen(bool on) {
    if (window_.handle() == nullptr) {
        return;
    }
    if (SDL_SetWindowFullscreen(window_.handle(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("SdlView: full screen cannot be switched %s: %s", on ? "on" : "off", SDL_GetError());
        return;
    }
    // Recorded only after SDL has switched, so a failed switch leaves the known state and the
    // frame size alone.
    View::setFullscreen(on);
    refreshFrameSize();
}

}  // namespace lx
