#include "engine/backend/web/WebView.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/backend/web/WebRendererChoice.h"

// The WebGL renderer's name, probed by the page (lumarix-shell.js) while the program compiled;
// 0 without WebGL. JavaScript inside the macros: neither formatted nor tidied as C++.
// clang-format off
// NOLINTBEGIN
EM_JS(char*, lx_web_webgl_renderer, (), {
    if (Module.lumarixProbeWebGl) {
        Module.lumarixProbeWebGl();
    }
    var name = Module.lumarixWebGlName;
    return name === null || name === undefined ? 0 : stringToNewUTF8(name);
});

// Puts `width` x `height` RGBA bytes at `bytes` into the 2D canvas at (x, y).
EM_JS(void, lx_web_put_pixels, (const char* selector, const void* bytes, int x, int y, int width, int height), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) {
        return;
    }
    if (!canvas.lumarix2d) {
        canvas.lumarix2d = canvas.getContext('2d', {alpha : false});
    }
    var data = new Uint8ClampedArray(HEAPU8.buffer, bytes, width * height * 4);
    canvas.lumarix2d.putImageData(new ImageData(data, width, height), x, y);
});

// The whole page goes full screen (the canvas fills the page); false where the browser has no
// full screen. Browsers grant it only during a player's gesture, which a key or tap is.
EM_JS(int, lx_web_set_fullscreen, (int on), {
    var page = document.documentElement;
    if (on) {
        if (!page.requestFullscreen) {
            return 0;
        }
        page.requestFullscreen().catch(function(){});
    } else if (document.fullscreenElement && document.exitFullscreen) {
        document.exitFullscreen().catch(function(){});
    }
    return 1;
});
// NOLINTEND
// clang-format on

namespace lx {

namespace {

WebView* currentView = nullptr;

// An ARGB word of the CPU renderer as the canvas's R, G, B, A bytes read as one little-endian
// word, opaque: whole words, so that the loop runs four pixels at a time in SIMD lanes.
constexpr uint32_t canvasWord(uint32_t argb) {
    return 0xff000000u | (argb & 0x0000ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
}
static_assert(canvasWord(0x00112233u) == 0xff332211u, "red first, then green, blue and an opaque alpha");

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> webGlRendererName() {
    char* name = lx_web_webgl_renderer();
    if (name == nullptr) {
        return std::nullopt;
    }
    std::string copy = name;
    std::free(name);
    return copy;
}

}  // namespace

void WebView::install(const std::string& canvasSelector) {
    View::setFactory([canvasSelector](const std::string& title) -> View* {
        auto* view = new WebView();
        view->canvas_ = canvasSelector;
        if (!view->open(title)) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    });
}

WebView* WebView::current() {
    return currentView;
}

bool WebView::open(const std::string& title) {
    setTitle(title);
    refreshFrameSize();
    const WebRendererChoice choice = WebRendererChoice::decide(environment("LUMARIX_RENDERER"), webGlRendererName());
    if (choice.software() || !openWebGl()) {
        if (!choice.software()) {
            log("WebView: no WebGL context could be made: the software renderer draws instead");
        }
        if (!openSoftware()) {
            return false;
        }
    }
    rendererDescription_ = choice.software() || gl_ != nullptr
                               ? choice.describe()
                               : "the software renderer: no WebGL context could be made";
    log("WebView: drawn by %s", rendererDescription_.c_str());
    currentView = this;
    Director::getInstance()->setRenderer(gl_ ? static_cast<Renderer*>(gl_.get()) : soft_.get());
    return true;
}

bool WebView::openWebGl() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    const ContextAttributes bits = View::getContextAttributes();
    attributes.alpha = EM_FALSE;
    attributes.depth = bits.depth > 0 ? EM_TRUE : EM_FALSE;
    attributes.stencil = bits.stencil > 0 ? EM_TRUE : EM_FALSE;
    attributes.antialias = EM_FALSE;
    // The canvas keeps the frame drawn, so a screenshot or a copy of the canvas reads it back
    // after the page has shown it.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    gl_ = std::make_unique<GlRenderer>();
    if (!gl_->init(true)) {
        log("WebView: the browser's WebGL lacks what the renderer needs");
        gl_->shutdown();
        gl_.reset();
        emscripten_webgl_destroy_context(context);
        return false;
    }
    context_ = static_cast<std::uintptr_t>(context);
    gl_->setDrawableSize(pixelWidth_, pixelHeight_);
    return true;
}

bool WebView::openSoftware() {
    soft_ = std::make_unique<SoftRenderer>();
    soft_->setKeepsLastFrame(true);
    resizeSoftwareSurface(pixelWidth_, pixelHeight_);
    return true;
}

void WebView::resizeSoftwareSurface(int width, int height) {
    pixels_.assign(static_cast<size_t>(width) * height, 0xff000000u);
    soft_->surfaceLost();
    soft_->setSurface(pixels_.data(), width, height, width);
}

WebView::~WebView() {
    if (currentView == this) {
        currentView = nullptr;
        Renderer* mine = gl_ ? static_cast<Renderer*>(gl_.get()) : soft_.get();
        if (mine != nullptr && Director::getInstance()->getRenderer() == mine) {
            Director::getInstance()->setRenderer(nullptr);
        }
    }
    if (gl_) {
        gl_->shutdown();
        gl_.reset();
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    }
    soft_.reset();
}

void WebView::refreshFrameSize() {
    double cssWidth = 0;
    double cssHeight = 0;
    if (emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth <= 0 || cssHeight <= 0) {
        return;
    }
    pixelRatio_ = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(std::lround(cssWidth * pixelRatio_));
    const int height = static_cast<int>(std::lround(cssHeight * pixelRatio_));
    if (width == pixelWidth_ && height == pixelHeight_) {
        return;
    }
    pixelWidth_ = width;
    pixelHeight_ = height;
    emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    if (soft_) {
        resizeSoftwareSurface(width, height);
    }
    if (gl_) {
        gl_->setDrawableSize(width, height);
    }
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    Director::getInstance()->showNextFrame();
}

void WebView::swapBuffers() {
    if (soft_) {
        presentSoftware();
    }
    // The browser shows what WebGL drew when the frame's callback returns.
}

void WebView::presentSoftware() {
    std::vector<SoftRenderer::WindowPart> parts = soft_->windowPartsDrawn();
    if (soft_->windowDrawnWhole()) {
        parts.assign(1, SoftRenderer::WindowPart{0, 0, pixelWidth_, pixelHeight_});
    }
    for (const SoftRenderer::WindowPart& part : parts) {
        ++putCount_;
        if (puts_.size() < kPutsKept) {
            puts_.push_back(part);
        }
        // In bands of rows: a copy of the whole canvas would cost as much memory again as the
        // surface (22 MB on a 2048 x 2732 tablet).
        for (int top = 0; top < part.height; top += kBandRows) {
            putRows(part.x, part.y + top, part.width, std::min(kBandRows, part.height - top));
        }
    }
    soft_->windowShown();
}

void WebView::putRows(int x, int y, int width, int rows) {
    if (width <= 0 || rows <= 0) {
        return;
    }
    rgba_.resize(static_cast<size_t>(width) * rows);
    uint32_t* out = rgba_.data();
    for (int row = 0; row < rows; ++row) {
        const uint32_t* in = pixels_.data() + static_cast<size_t>(y + row) * pixelWidth_ + x;
        for (int column = 0; column < width; ++column) {
            *out++ = canvasWord(in[column]);
        }
    }
    lx_web_put_pixels(canvas_.c_str(), rgba_.data(), x, y, width, rows);
}

std::vector<std::string> WebView::residentTextures() const {
    return soft_ ? soft_->residentTextures() : gl_ ? gl_->residentTextures() : std::vector<std::string>();
}

std::vector<SoftRenderer::WindowPart> WebView::takePutRectangles(int& count) {
    count = putCount_;
    putCount_ = 0;
    std::vector<SoftRenderer::WindowPart> taken;
    taken.swap(puts_);
    return taken;
}

Image WebView::readFrame() {
    return soft_ ? soft_->readFrame() : gl_ ? gl_->readFrame() : Image();
}

void WebView::setFullscreen(bool on) {
    if (!lx_web_set_fullscreen(on ? 1 : 0)) {
        log("WebView: the browser would not switch full screen %s", on ? "on" : "off");
        return;
    }
    View::setFullscreen(on);
}

}  // namespace lx
