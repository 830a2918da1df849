#include "engine/backend/sdl/SdlView.h"

#include <SDL.h>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace lx {

namespace {
SdlView* currentView = nullptr;
}

void SdlView::install(const WindowOptions& options, std::optional<RendererChoice::Kind> only) {
    View::setFactory([options, only](const std::string& title) -> View* {
        auto* view = new SdlView();
        if (!view->open(title, options, only)) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    });
}

SdlView* SdlView::current() {
    return currentView;
}

bool SdlView::open(const std::string& title, const WindowOptions& options, std::optional<RendererChoice::Kind> only) {
    WindowOptions withTitle = options;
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
    (void)only;
    if (!openOpenGl(withTitle)) {
        return false;
    }
    rendererDescription_ = "OpenGL (" + window_.description() + ")";
    currentView = this;
    fullscreen_ = options.fullscreen;
    installClipboard();
    refreshFrameSize();
    Director::getInstance()->setRenderer(renderer_);
    return true;
}

bool SdlView::openOpenGl(const WindowOptions& options) {
    if (!window_.open(options)) {
        return false;
    }
    gl_ = std::make_unique<GlRenderer>();
    if (!gl_->init(window_.isGles())) {
        log("SdlView: the OpenGL driver lacks what the renderer needs (%s)", window_.description().c_str());
        gl_->shutdown();
        gl_.reset();
        window_.close();
        return false;
    }
    gl_->setWindowKeepsFrame(window_.presentsInPart());
    renderer_ = gl_.get();
    return true;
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
        std::string copy = text != nullptr ? text : "";
        SDL_free(text);
        return copy;
    };
    Platform::setClipboardHooks(std::move(hooks));
}

SdlView::~SdlView() {
    if (currentView == this) {
        Platform::setClipboardHooks({});
        currentView = nullptr;
        if (renderer_ != nullptr && Director::getInstance()->getRenderer() == renderer_) {
            Director::getInstance()->setRenderer(nullptr);
        }
    }
    if (gl_) {
        gl_->shutdown();
    }
    gl_.reset();
    window_.close();
}

void SdlView::refreshFrameSize() {
    int width = 0;
    int height = 0;
    if (gl_) {
        window_.drawableSizeForNextFrame(width, height);
        if (width > 0 && height > 0) {
            gl_->setDrawableSize(width, height);
        }
    }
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
    return gl_ ? gl_->readFrame() : Image();
}

void SdlView::setKeepsLastFrame(bool keep) {
    if (gl_) {
        gl_->setKeepsLastFrame(keep);
    }
}

std::vector<std::string> SdlView::residentTextures() const {
    return gl_ ? gl_->residentTextures() : std::vector<std::string>();
}

void SdlView::finish() {
    if (gl_) {
        gl_->finish();
    }
}

void SdlView::swapBuffers() {
    if (gl_) {
        present(window_, *gl_);
    }
}

void SdlView::present(SdlWindow& window, GlRenderer& renderer) {
    if (window.presentsInPart() && !renderer.windowDrawnWhole()) {
        for (const GlRenderer::WindowPart& part : renderer.windowPartsDrawn()) {
            window.presentPart(part.x, part.y, part.width, part.height);
        }
    } else if (!window.presentWhole()) {
        renderer.windowLostFrame();
    }
    renderer.windowShown();
}

bool SdlView::showAgain() {
    return false;  // a swapped back buffer holds nothing known: the frame is drawn again
}

void SdlView::end() {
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
    View::setFullscreen(on);
    refreshFrameSize();
}

}  // namespace lx
