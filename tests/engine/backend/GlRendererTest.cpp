#include "engine/backend/sdl/GlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "ShownPixels.h"
#include "TestPainter.h"
#include "TestScene.h"
#include "engine/Director.h"
#include "engine/FrameRecorder.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace lx {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Color4B kClear(10, 20, 30, 255);
const Color4B kWhite(255, 255, 255, 255);

// One point per pixel: the target is as many points as the window has pixels.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.visible = false;
        openWindow(options);
    }
    // At kWidth x kHeight, whatever the options say.
    void openWindow(WindowOptions options) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no video: " << SDL_GetError();
        }
        options.width = kWidth;
        options.height = kHeight;
        if (!window_.open(options) || !renderer_.init(window_.isGles())) {
            GTEST_SKIP() << "no OpenGL context here";
        }
        int width = 0;
        int height = 0;
        window_.drawableSize(width, height);
        ASSERT_EQ(width, kWidth);
        renderer_.setDrawableSize(width, height);
    }
    void TearDown() override {
        // The textures made here die now, while their GL names can still be freed.
        AutoreleasePool::getInstance().clear();
        renderer_.shutdown();
        window_.close();
        // Video stays up: quitting it unloads the GL driver, whose leftovers the leak checker
        // could then no longer tell apart from ours.
    }

    void beginFrame() {
        FrameInfo frame;
        frame.winSize = Size(kWidth, kHeight);
        frame.frameSize = Size(kWidth, kHeight);
        frame.clearColor = kClear;
        painter_.beginFrame(frame);
    }
    void endFrame() {
        painter_.endFrame();
        frame_ = renderer_.readFrame();
    }

    // The quad (x0, y0)-(x1, y1) in target points; mirrored shows a render target upright.
    void quad(Texture2D* texture, float x0, float y0, float x1, float y1, const Color4B& color, bool mirrored = false) {
        const float bottom = mirrored ? 0.0f : 1.0f;
        const float top = 1.0f - bottom;
        const Vertex v[4] = {{x0, y0, 1, 0, bottom, color},
                             {x1, y0, 1, 1, bottom, color},
                             {x1, y1, 1, 1, top, color},
                             {x0, y1, 1, 0, top, color}};
        painter_.drawQuad(texture, v);
    }

    // Colour at a target point (origin bottom-left).
    std::array<int, 3> at(int x, int y) const {
        const uint8_t* p = &frame_.getData()[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }

    SdlWindow window_;
    GlRenderer renderer_;
    TestPainter painter_{renderer_};
    Image frame_;
};

using Rgb = std::array<int, 3>;

TEST_F(GlRendererTest, TintsTexturesAndBlendsTheirAlpha) {
    Texture2D* texture = halfTexture();
    beginFrame();
    quad(texture, 10, 10, 90, 90, Color4B(255, 128, 0, 255));
    quad(nullptr, 110, 10, 190, 90, Color4B(0, 0, 255, 128));  // half-transparent plain quad
    endFrame();
    EXPECT_EQ(at(50, 70), (Rgb{255, 128, 0}));
    EXPECT_EQ(at(50, 30), (Rgb{10, 20, 30}));
    const Rgb blended = at(150, 50);
    const int halfway = (255 + 30) / 2;
    EXPECT_NEAR(blended[2], halfway, 2);
    EXPECT_NEAR(blended[0], 5, 2);
}

TEST_F(GlRendererTest, TrianglesFillOnlyTheirOwnArea) {
    // Two triangles, each the lower-right half of its square, and a stray vertex that is dropped.
    const Color4B green(0, 255, 0, 255);
    const Vertex v[7] = {{10, 10, 1, 0, 0, green},  {90, 10, 1, 0, 0, green},  {90, 90, 1, 0, 0, green},
                         {110, 10, 1, 0, 0, green}, {190, 10, 1, 0, 0, green}, {190, 90, 1, 0, 0, green},
                         {300, 10, 1, 0, 0, green}};
    beginFrame();
    painter_.drawTriangles(v, 7);
    endFrame();
    EXPECT_EQ(renderer_.lastDrawCalls(), 1);
    EXPECT_EQ(at(70, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(30, 70), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(170, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(130, 70), (Rgb{10, 20, 30}));
}

TEST_F(GlRendererTest, SmallTexturesShareADrawCallLargeOnesBreakTheBatch) {
    Texture2D* sheet = halfTexture();
    Texture2D* label = halfTexture();  // small pictures go to the shared atlas
    std::vector<uint8_t> big(std::size_t{1024} * 1024 * 4, 255);
    Texture2D* page = Texture2D::createWithData(big.data(), 1024, 1024);
    page->setContentScale(1.0f);
    beginFrame();
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 40) * 10;
        const int row = i / 40;
        const float y = static_cast<float>(row) * 10;
        quad(i % 2 ? sheet : label, x, y, x + 8, y + 8, kWhite);
    }
    quad(page, 0, 200, 10, 210, Color4B(255, 0, 0, 255));
    quad(sheet, 20, 200, 30, 210, kWhite);
    endFrame();
    EXPECT_EQ(renderer_.lastDrawCalls(), 3);
    EXPECT_EQ(renderer_.lastQuads(), 302);
    EXPECT_EQ(at(5, 200 + 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(25, 200 + 7), (Rgb{255, 255, 255}));  // the atlas slot's top half, upright
    EXPECT_EQ(at(25, 200 + 2), (Rgb{10, 20, 30}));
}

TEST_F(GlRendererTest, AtHalfScaleAtlasPagesAreHalfAsTall) {
    Director::getInstance()->setContentScaleFactor(0.5f);
    auto halves = [](int width, int height) {  // the top half white, the bottom half clear
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2), 255);
        return Texture2D::createWithData(pixels.data(), width, height);
    };
    Texture2D* label = halves(300, 60);
    Texture2D* tall = halves(60, 300);  // too tall for such a page: a texture of its own
    beginFrame();
    quad(label, 0, 0, 300, 60, kWhite);
    quad(tall, 320, 0, 380, 300, kWhite);
    endFrame();
    const std::vector<std::string> lines = renderer_.residentTextures();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("atlas page") != std::string::npos; }),
              1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("1024 x 512") != std::string::npos; }));
    EXPECT_EQ(at(150, 45), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(150, 15), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(350, 225), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(350, 75), (Rgb{10, 20, 30}));
    Director::getInstance()->setContentScaleFactor(1.0f);
}

TEST_F(GlRendererTest, AtlasReusesTheSpaceOfDeadPictures) {
    // A clock label re-rasterised every second for ten minutes stays on one page (without
    // reuse, 600 such pictures would fill three pages).
    std::vector<uint8_t> pixels(std::size_t{300} * 60 * 4, 200);
    for (int second = 0; second < 600; ++second) {
        Texture2D* label = Texture2D::createWithData(pixels.data(), 300, 60);
        beginFrame();
        quad(label, 0, 0, 300, 60, kWhite);
        painter_.endFrame();
        AutoreleasePool::getInstance().clear();
    }
    EXPECT_EQ(renderer_.atlasPages(), 1u);
}

TEST_F(GlRendererTest, ClipsToTheStencilsAlphaAboveTheThreshold) {
    Texture2D* stencil = halfTexture();
    beginFrame();
    painter_.beginClip(0.5f, false);
    quad(stencil, 100, 10, 200, 90, kWhite);
    painter_.beginClippedContent();
    quad(nullptr, 80, 0, 220, 100, Color4B(0, 255, 0, 255));
    painter_.endClip();
    // Inverted: the content shows everywhere but the stencil's square.
    painter_.beginClip(1.0f, true);
    quad(nullptr, 300, 10, 350, 60, kWhite);
    painter_.beginClippedContent();
    quad(nullptr, 280, 0, 380, 80, Color4B(255, 0, 0, 255));
    painter_.endClip();
    quad(nullptr, 0, 200, 20, 220, Color4B(0, 0, 255, 255));  // after the clips: unclipped again
    endFrame();
    EXPECT_EQ(at(150, 70), (Rgb{0, 255, 0}));   // opaque half of the stencil
    EXPECT_EQ(at(150, 30), (Rgb{10, 20, 30}));  // transparent half: below the threshold
    EXPECT_EQ(at(90, 50), (Rgb{10, 20, 30}));   // outside the stencil
    EXPECT_EQ(at(325, 35), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(290, 70), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(10, 210), (Rgb{0, 0, 255}));
}

TEST_F(GlRendererTest, NestedClipsShowOnlyWhereBothStencilsAre) {
    beginFrame();
    painter_.beginClip(1.0f, false);
    quad(nullptr, 0, 0, 200, 300, kWhite);  // left half
    painter_.beginClippedContent();
    painter_.beginClip(1.0f, false);
    quad(nullptr, 0, 0, 400, 150, kWhite);  // bottom half
    painter_.beginClippedContent();
    quad(nullptr, 0, 0, 400, 300, Color4B(0, 255, 0, 255));
    painter_.endClip();
    quad(nullptr, 0, 250, 400, 300, Color4B(255, 0, 0, 255));  // back in the outer clip
    painter_.endClip();
    endFrame();
    EXPECT_EQ(at(100, 75), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(300, 75), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(100, 200), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(100, 275), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(300, 275), (Rgb{10, 20, 30}));
}

TEST_F(GlRendererTest, EachClipStartsFromAnEmptyStencilInEveryTarget) {
    // Two clips side by side, then one in an off-screen target: the later content spans the
    // earlier stencils and must show only inside its own.
    Texture2D* target = Texture2D::createRenderTarget(100, 100);
    target->setContentScale(1.0f);
    // A plain stencil from x0 to x1, then content from 0 to contentX1, all 100 points high.
    const auto clipped = [this](float x0, float x1, float contentX1, const Color4B& color) {
        painter_.beginClip(1.0f, false);
        quad(nullptr, x0, 0, x1, 100, kWhite);
        painter_.beginClippedContent();
        quad(nullptr, 0, 0, contentX1, 100, color);
        painter_.endClip();
    };
    for (int frame = 0; frame < 2; ++frame) {
        beginFrame();
        clipped(0, 100, 100, Color4B(0, 255, 0, 255));
        painter_.beginRenderTarget(target, true, Color4B(0, 0, 0, 0));
        clipped(0, 50, 100, Color4B(0, 0, 255, 255));
        painter_.endRenderTarget();
        clipped(200, 300, 300, Color4B(255, 0, 0, 255));
        quad(target, 0, 150, 100, 250, kWhite, true);
        endFrame();
        EXPECT_EQ(at(50, 50), (Rgb{0, 255, 0})) << "frame " << frame;
        EXPECT_EQ(at(150, 50), (Rgb{10, 20, 30})) << "frame " << frame;
        EXPECT_EQ(at(250, 50), (Rgb{255, 0, 0})) << "frame " << frame;
        EXPECT_EQ(at(25, 200), (Rgb{0, 0, 255})) << "frame " << frame;
        EXPECT_EQ(at(75, 200), (Rgb{10, 20, 30})) << "frame " << frame;
    }
}

TEST_F(GlRendererTest, RenderTargetIsStoredUpsideDownAndShowsUprightWhenMirrored) {
    Texture2D* target = Texture2D::createRenderTarget(100, 100);
    target->setContentScale(1.0f);
    // Drawn between frames, as a render texture filled from an update does.
    painter_.beginRenderTarget(target, true, Color4B(0, 0, 0, 0));
    quad(nullptr, 0, 50, 100, 100, Color4B(255, 0, 0, 255));
    quad(nullptr, 0, 0, 100, 50, Color4B(0, 0, 255, 255));
    painter_.endRenderTarget();
    beginFrame();
    quad(target, 250, 50, 350, 150, kWhite, true);
    quad(target, 100, 150, 200, 250, kWhite, false);
    endFrame();
    EXPECT_EQ(at(300, 130), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(300, 70), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(150, 230), (Rgb{0, 0, 255}));  // unmirrored it is upside down
}

// Drawn over a clear target, a translucent colour comes out times its alpha: the target blended
// as premultiplied shows it as drawing it straight on the frame does, and tinted, as faded.
TEST_F(GlRendererTest, APremultipliedTargetShowsWhatWasDrawnIntoIt) {
    Texture2D* target = Texture2D::createRenderTarget(100, 100);
    target->setContentScale(1.0f);
    target->setPremultipliedAlpha(true);
    const Color4B translucent(250, 120, 40, 96);
    painter_.beginRenderTarget(target, true, Color4B(0, 0, 0, 0));
    quad(nullptr, 0, 0, 100, 100, translucent);
    painter_.endRenderTarget();
    beginFrame();
    quad(nullptr, 0, 0, 100, 100, translucent);
    quad(target, 100, 0, 200, 100, kWhite, true);
    quad(nullptr, 200, 0, 300, 100, Color4B(250, 120, 40, 48));
    quad(target, 300, 0, 400, 100, Color4B(128, 128, 128, 128), true);
    endFrame();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(at(150, 50)[k], at(50, 50)[k], 1) << "channel " << k;
        EXPECT_NEAR(at(350, 50)[k], at(250, 50)[k], 1) << "faded, channel " << k;
    }
}

TEST_F(GlRendererTest, PerspectiveDivideIsUndone) {
    // A quad sent as the engine sends a tilted one: x, y after the divide plus w.
    beginFrame();
    const Color4B green(0, 255, 0, 255);
    const Vertex v[4] = {{100, 100, 2, 0, 1, green},
                         {200, 100, 2, 1, 1, green},
                         {200, 200, 0.5f, 1, 0, green},
                         {100, 200, 0.5f, 0, 0, green}};
    painter_.drawQuad(nullptr, v);
    endFrame();
    EXPECT_EQ(at(150, 150), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(105, 105), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(95, 150), (Rgb{10, 20, 30}));
}

// Pictures from files come to the GPU when first drawn, keep no CPU copy there, and leave when a
// scene stands without them; pictures made in memory stay, as nothing could make them again.
TEST_F(GlRendererTest, FilePicturesLoadWhenDrawnAndLeaveWhenUndrawn) {
    const std::string folder = ::testing::TempDir();
    const struct {
        const char* file;
        int side;  // small pictures share the atlas, large ones have a texture of their own
    } cases[] = {{"lumarix_gl_small.png", 40}, {"lumarix_gl_large.png", 600}};
    for (const auto& c : cases) {
        const std::string path = folder + c.file;
        Image red(c.side, c.side);
        for (size_t i = 0; i < red.data().size(); i += 4) {
            red.data()[i] = 255;
            red.data()[i + 3] = 255;
        }
        ASSERT_TRUE(red.saveToPng(path));
        Texture2D* picture = TextureCache::getInstance()->addImageLazily(path);
        ASSERT_NE(picture, nullptr) << c.file;
        picture->setContentScale(1.0f);
        EXPECT_FALSE(picture->hasPixels()) << c.file << ": only the header is read before the first draw";
        Texture2D* made = halfTexture();
        auto drawn = [&](const std::string& name) {
            const std::vector<std::string> lines = renderer_.residentTextures();
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(name) == 0; });
        };

        beginFrame();
        quad(picture, 10, 10, 90, 90, kWhite);
        quad(made, 110, 10, 190, 90, kWhite);
        endFrame();
        EXPECT_EQ(at(50, 50), (Rgb{255, 0, 0})) << c.file;
        EXPECT_FALSE(picture->hasPixels()) << c.file << ": no CPU copy after the upload";
        EXPECT_FALSE(made->hasPixels()) << c.file;

        beginFrame();  // a frame that draws neither, then the new scene's clean-up
        endFrame();
        renderer_.dropUndrawnFilePictures();
        EXPECT_EQ(picture->rendererData, nullptr) << c.file;
        EXPECT_NE(made->rendererData, nullptr) << c.file << ": a picture made in memory stays";
        if (c.side > 100) {
            EXPECT_FALSE(drawn(c.file)) << c.file;
        }

        beginFrame();
        quad(picture, 10, 10, 90, 90, kWhite);
        endFrame();
        EXPECT_EQ(at(50, 50), (Rgb{255, 0, 0})) << c.file << ": read from the file again";
        TextureCache::getInstance()->removeAllTextures();
    }
}

// A window filled with one opaque colour first shows the same pixels whether the fill is drawn
// or goes as the clear, under pictures that blend with it.
TEST_F(GlRendererTest, AnOpaqueFillFirstShowsAsDrawn) {
    Texture2D* half = halfTexture();
    const Color4B fill(90, 160, 40, 255);
    auto draw = [&](bool fillFirst) {
        FrameInfo info;
        info.winSize = Size(kWidth, kHeight);
        info.frameSize = Size(kWidth, kHeight);
        info.clearColor = fillFirst ? kClear : fill;
        painter_.beginFrame(info);
        if (fillFirst) {
            quadTo(painter_, nullptr, 0, 0, kWidth, kHeight, fill);
        }
        quadTo(painter_, half, 20, 20, 220, 220, Color4B(255, 0, 0, 160));
        quadTo(painter_, nullptr, 100, 50, 300, 150, Color4B(0, 0, 255, 100));
        painter_.endFrame();
        return renderer_.readFrame();
    };
    const Image cleared = draw(true);
    EXPECT_EQ(renderer_.lastQuads(), 2) << "the fill went as the clear";
    EXPECT_EQ(draw(false).getData(), cleared.getData());
}

// How a frame kept for the next one reaches the screen: drawn into the window's back buffer and
// its changed part copied to the screen, or drawn into a canvas shown whole; on desktop OpenGL
// and OpenGL ES, through GLX and through EGL (which has no such copy).
struct PresentCase {
    const char* name;
    bool gles;
    bool throughEgl;
};

class ShownFrameTest : public GlRendererTest, public ::testing::WithParamInterface<PresentCase> {
protected:
    void SetUp() override {
        const PresentCase& c = GetParam();
        if (c.throughEgl) {
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
            keepEglLoaded();
        }
        WindowOptions options;
        options.glesFirst = c.gles;
        openWindow(options);  // shown: a hidden window has no pixels on the screen to read
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (window_.isGles() != c.gles) {
            GTEST_SKIP() << "no such context here";
        }
        half_ = halfTexture();
    }
    void TearDown() override {
        GlRendererTest::TearDown();
        SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
    }

    struct Shown {
        Image screenshot;
        Image screen;
        FrameInfo frame;
        bool sent = false;
    };
    // A frame over a backdrop: a square moving under a still one, presented and read back both
    // as a screenshot reads it and from the screen.
    Shown show(float movingX, float fade) {
        drawMovingSquare(recorded_, half_, size_, kClear, movingX, static_cast<uint8_t>(255 * fade), -1.0f);
        Shown shown{renderer_.readFrame(), Image(), recorder_.lastFrame(), recorder_.lastFrameSent()};
        if (shown.sent) {
            window_.present();
        }
        shown.screen = shownPixels(window_.handle());
        return shown;
    }

    FrameRecorder recorder_;
    TestPainter recorded_{renderer_, &recorder_};
    Texture2D* half_ = nullptr;
    Size size_{kWidth, kHeight};
    // EGL, once loaded, stays for the rest of the run as GLX does: unloaded, its driver's
    // leftovers could no longer be told apart from ours by the leak checker. (Its cases run last.)
    static void keepEglLoaded() {
        static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)held;
    }
};

// OpenGL draws a frame that changed whole, however small the change, and shows it by a swap; a
// frame that draws just what the one before did is neither drawn nor shown.
TEST_P(ShownFrameTest, AChangedFrameIsDrawnWholeAndAnUnchangedOneNotAtAll) {
    show(12, 1.0f);
    for (const float x : {16.0f, 24.0f}) {
        const Shown moved = show(x, 0.75f);
        EXPECT_TRUE(moved.sent) << GetParam().name;
        EXPECT_FALSE(moved.frame.isPartial()) << GetParam().name << ": OpenGL redraws no part alone";
        ASSERT_TRUE(moved.screen.isValid()) << "the screen's pixels cannot be read here";
        EXPECT_EQ(moved.screen.getData(), moved.screenshot.getData())
            << GetParam().name << ": the screenshot is the screen";
    }
    const Shown still = show(24, 0.75f);
    EXPECT_FALSE(still.sent) << GetParam().name;
    EXPECT_EQ(still.screen.getData(), still.screenshot.getData()) << GetParam().name;
}

// A full screen that the display has not made (no window manager here acts on it) leaves the
// window at its size while SDL reports the screen's: frames drawn for that size show what fits.
TEST_P(ShownFrameTest, AFullScreenNotYetMadeShowsWhatFits) {
    show(12, 1.0f);
    ASSERT_EQ(SDL_SetWindowFullscreen(window_.handle(), SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
    int width = 0;
    int height = 0;
    window_.drawableSize(width, height);
    renderer_.setDrawableSize(width, height);
    size_ = Size(static_cast<float>(width), static_cast<float>(height));
    show(16, 1.0f);
    const Shown over = show(24, 0.5f);
    recorder_.forgetLastFrame();
    const Shown again = show(24, 0.5f);
    ASSERT_TRUE(over.screen.isValid()) << GetParam().name;
    EXPECT_EQ(over.screen.getData(), again.screen.getData()) << GetParam().name;
}

// After a resize the window shows its frames at the new size.
TEST_P(ShownFrameTest, AResizedWindowShowsItsFramesAtTheNewSize) {
    show(12, 1.0f);
    for (const Size size : {Size(320, 200), Size(480, 360)}) {
        SDL_SetWindowSize(window_.handle(), static_cast<int>(size.width), static_cast<int>(size.height));
        int width = 0;
        int height = 0;
        window_.drawableSize(width, height);
        ASSERT_EQ(width, static_cast<int>(size.width)) << "the display did not resize the window";
        renderer_.setDrawableSize(width, height);
        size_ = size;
        for (const float x : {20.0f, 28.0f}) {
            const Shown shown = show(x, 0.5f);
            ASSERT_EQ(shown.screen.getWidth(), width) << GetParam().name;
            EXPECT_EQ(shown.screen.getData(), shown.screenshot.getData()) << GetParam().name << " " << size.width;
        }
    }
}

const PresentCase kPresentCases[] = {
    {"OpenGL", false, false},
    {"OpenGLES", true, false},
};
const PresentCase kEglCases[] = {
    {"OpenGLThroughEgl", false, true},
    {"OpenGLESThroughEgl", true, true},
};
std::string caseName(const ::testing::TestParamInfo<PresentCase>& info) {
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Presents, ShownFrameTest, ::testing::ValuesIn(kPresentCases), caseName);
INSTANTIATE_TEST_SUITE_P(PresentsThroughEgl, ShownFrameTest, ::testing::ValuesIn(kEglCases), caseName);

// A picture of quarters, red, green / blue, white (first row = top), of side x side * 2 / 3
// pixels, with a ramp in the red quarter so that rows or columns out of place would show.
Image quarters(int side) {
    const int w = side;
    const int h = side * 2 / 3;
    Image picture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p =
                &picture.data()[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            const bool left = x < w / 2;
            const bool top = y < h / 2;
            p[0] = left ? (top ? static_cast<uint8_t>(155 + (x + y) % 100) : 0) : (top ? 0 : 255);
            p[1] = left ? 0 : 255;
            p[2] = (left && !top) || (!left && !top) ? 255 : 0;
            p[3] = 255;
        }
    }
    return picture;
}

TEST_F(GlRendererTest, ANewScenesFramesFreeTheOldPicturesBeforeTheyReadANewOne) {
    const std::string folder = ::testing::TempDir();
    auto filePicture = [&](const std::string& name) {
        EXPECT_TRUE(quarters(600).saveToPng(folder + name));
        Texture2D* picture = TextureCache::getInstance()->addImageLazily(folder + name);
        picture->setContentScale(1.0f);
        return picture;
    };
    Texture2D* oldSheet = filePicture("lumarix_gl_old_scene.png");
    Texture2D* newSheet = filePicture("lumarix_gl_new_scene.png");
    beginFrame();
    quad(oldSheet, 0, 0, 100, 100, kWhite);
    endFrame();
    ASSERT_NE(oldSheet->rendererData, nullptr);

    Texture2D* label = halfTexture();
    renderer_.prepare(listOf({label, newSheet}), false);
    EXPECT_FALSE(label->hasPixels()) << "a picture made in memory goes up first";
    EXPECT_NE(oldSheet->rendererData, nullptr) << "no new scene: nothing is freed";
    renderer_.prepare(listOf({label}), true);
    EXPECT_NE(oldSheet->rendererData, nullptr) << "a frame that reads no file frees nothing";
    renderer_.prepare(listOf({label, newSheet}), true);
    EXPECT_EQ(oldSheet->rendererData, nullptr) << "freed before the new scene's sheet is read";
    EXPECT_EQ(newSheet->rendererData, nullptr) << "a file is read when drawn";

    beginFrame();
    quad(newSheet, 0, 0, 100, 100, kWhite);
    endFrame();
    EXPECT_EQ(at(25, 25), (Rgb{0, 0, 255})) << "the new sheet shows";
    TextureCache::getInstance()->removeAllTextures();
}

TEST_F(GlRendererTest, AFilePictureStreamedInBandsShowsTheFilesPixels) {
    const std::string path = ::testing::TempDir() + "lumarix_gl_bands.png";
    // Noise, wider than an atlas slot (a texture of its own): a row or column out of place shows,
    // and the file is long enough to be decoded in many bands.
    Image picture(600, 400);
    uint32_t noise = 12345;
    for (size_t i = 0; i < picture.data().size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        picture.data()[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(noise >> 24);
    }
    ASSERT_TRUE(picture.saveToPng(path));
    Texture2D* streamed = TextureCache::getInstance()->addImageLazily(path);
    ASSERT_NE(streamed, nullptr);
    streamed->setContentScale(1.0f);
    Texture2D* inMemory = Texture2D::createWithImage(picture);
    inMemory->setContentScale(1.0f);
    std::vector<Image> frames;
    for (Texture2D* texture : {streamed, inMemory}) {
        beginFrame();
        quad(texture, 0, 0, 600, 400, kWhite);
        endFrame();
        frames.push_back(frame_);
    }
    EXPECT_FALSE(streamed->hasPixels()) << "no CPU copy after the upload";
    EXPECT_EQ(frames[0].getData(), frames[1].getData());

    // Damaged at its end after it was read: the rows decoded before the damage do not show.
    const std::vector<uint8_t> png = picture.encodePng();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size() - 20));
    beginFrame();
    endFrame();
    renderer_.dropUndrawnFilePictures();
    LogCapture log;
    beginFrame();
    quad(streamed, 0, -100, 600, 300, kWhite);  // its first rows at the window's top
    endFrame();
    EXPECT_EQ(at(100, 290), (Rgb{10, 20, 30}));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Texture2D: " + path + " no longer reads"));
    TextureCache::getInstance()->removeAllTextures();
}

TEST_F(GlRendererTest, APictureShownSmallerIsKeptSmallerWithTheSameCoordinates) {
    const std::string path = ::testing::TempDir() + "lumarix_gl_shrunk.png";
    ASSERT_TRUE(quarters(600).saveToPng(path));
    Texture2D* picture = TextureCache::getInstance()->addImageLazily(path);
    ASSERT_NE(picture, nullptr);
    picture->setContentScale(1.0f);
    picture->setLargestDrawScale(1.0f);
    auto storedAs = [&](const std::string& size) {
        const std::vector<std::string> lines = renderer_.residentTextures();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("lumarix_gl_shrunk.png") == 0 && l.find(size) != std::string::npos;
        });
    };
    auto drawAt = [&](float pointsWide) {
        FrameInfo frame;
        frame.winSize = Size(pointsWide, pointsWide * kHeight / kWidth);
        frame.frameSize = Size(kWidth, kHeight);
        frame.clearColor = kClear;
        painter_.beginFrame(frame);
        quad(picture, 0, 0, 600, 400, kWhite);
        endFrame();
    };

    drawAt(800.0f);  // two points to a pixel: the picture shows at half its pixels
    EXPECT_TRUE(storedAs("300 x 200")) << "kept at the pixels the screen shows";
    EXPECT_GE(at(75, 150)[0], 155);
    EXPECT_EQ(at(75, 150)[1], 0);
    EXPECT_EQ(at(225, 150), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(75, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(225, 50), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(350, 250), (Rgb{10, 20, 30})) << "no larger on screen than before";

    drawAt(400.0f);  // a point to a pixel (a larger window): read again whole
    EXPECT_TRUE(storedAs("600 x 400"));
    EXPECT_EQ(at(350, 250), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(100, 100), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(350, 100), (Rgb{255, 255, 255}));
    TextureCache::getInstance()->removeAllTextures();
}

}  // namespace
}  // namespace lx
