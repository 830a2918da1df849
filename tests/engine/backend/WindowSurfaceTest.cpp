// A window without OpenGL, drawn by the CPU renderer into its surface: what the X server shows,
// and that no GL driver is ever loaded for it. (This program makes no GL window at all.)
#include "engine/backend/sdl/SdlWindowSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ShownPixels.h"
#include "TestPainter.h"
#include "TestScene.h"
#include "engine/FrameRecorder.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/XExtensions.h"
#include "engine/backend/soft/SoftRenderer.h"

// Last: Xlib's macros would clash with what other headers name.
#include <SDL_syswm.h>

namespace lx {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Color4B kClear(10, 20, 30, 255);

using Rgb = std::array<int, 3>;

Rgb at(const Image& image, int x, int y) {
    const uint8_t* p = &image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
    return {p[0], p[1], p[2]};
}

// Whether the screen shows the frame, as far as the screen's pixels can hold its colours (a
// 16-bit screen keeps 5 or 6 bits of each: the frame is converted to it); the parts of the frame
// that fit when the window is not yet as large as the frame.
::testing::AssertionResult showsTheFrame(const Image& screen, const Image& frame, SDL_Window* window) {
    const int step = SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(window)) >= 24 ? 0 : 8;
    const int width = std::min(screen.getWidth(), frame.getWidth());
    const int height = std::min(screen.getHeight(), frame.getHeight());
    if (width <= 0 || height <= 0) {
        return ::testing::AssertionFailure() << "nothing shown";
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb shown = at(screen, x, y);
            const Rgb drawn = at(frame, x, y);
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(shown[c] - drawn[c]) > step) {
                    return ::testing::AssertionFailure()
                           << "at " << x << ", " << y << " the screen shows " << shown[0] << " " << shown[1] << " "
                           << shown[2] << " for " << drawn[0] << " " << drawn[1] << " " << drawn[2];
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class WindowSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no video: " << SDL_GetError();
        }
        WindowOptions options;
        options.opengl = false;
        options.width = kWidth;
        options.height = kHeight;
        ASSERT_TRUE(window_.open(options)) << SDL_GetError();
        surface_.attach(window_.handle());
        refresh();
        ASSERT_NE(surface_.pixels(), nullptr) << "the window has no surface";
        renderer_.setKeepsLastFrame(true);
        half_ = halfTexture();
    }
    void TearDown() override {
        AutoreleasePool::getInstance().clear();
        surface_.detach();
        window_.close();
    }

    // As the view does before each frame.
    void refresh() {
        if (surface_.refresh()) {
            renderer_.surfaceLost();
            renderer_.setSurface(surface_.pixels(), surface_.width(), surface_.height(), surface_.stride());
            size_ = Size(static_cast<float>(surface_.width()), static_cast<float>(surface_.height()));
        }
    }

    struct Shown {
        Image screenshot;
        Image screen;
        FrameInfo frame;
        size_t parts = 0;
    };
    // A square moving over a backdrop under a still one, and maybe another far from it; presented
    // and read back as a screenshot reads it and from the screen.
    Shown show(float movingX, float farX = -1.0f) {
        refresh();
        drawMovingSquare(recorded_, half_, size_, kClear, movingX, 160, farX);
        Shown shown{renderer_.readFrame(), Image(), recorder_.lastFrame(), renderer_.windowPartsDrawn().size()};
        if (recorder_.lastFrameSent()) {
            SdlView::present(surface_, renderer_);
        }
        shown.screen = shownPixels(window_.handle());
        return shown;
    }

    SdlWindow window_;
    SdlWindowSurface surface_;
    SoftRenderer renderer_;
    FrameRecorder recorder_;
    TestPainter recorded_{renderer_, &recorder_};
    Texture2D* half_ = nullptr;
    Size size_{kWidth, kHeight};
};

// Frames drawn in one part, or in parts far apart, show on the screen the very pixels of the
// same frames drawn whole.
TEST_F(WindowSurfaceTest, FramesShownInPartsMatchThemShownWhole) {
    show(12);
    const Shown first = show(12);
    ASSERT_TRUE(first.screen.isValid()) << "the screen's pixels cannot be read here";
    EXPECT_TRUE(showsTheFrame(first.screen, first.screenshot, window_.handle())) << "a whole frame";
    const Shown part = show(24);
    const Shown apart = show(30, 340);
    const Shown apartAgain = show(36, 360);
    ASSERT_TRUE(part.frame.isPartial());
    EXPECT_LT(part.frame.redrawWidth * part.frame.redrawHeight, kWidth * kHeight / 10);
    EXPECT_EQ(apartAgain.parts, 2u) << "changes far apart are drawn and shown as parts of their own";
    for (const Shown* shown : {&part, &apart, &apartAgain}) {
        EXPECT_TRUE(showsTheFrame(shown->screen, shown->screenshot, window_.handle()));
    }
    recorder_.forgetLastFrame();
    const Shown whole = show(36, 360);
    EXPECT_FALSE(whole.frame.isPartial());
    EXPECT_EQ(whole.screen.getData(), apartAgain.screen.getData());
}

// After a resize (or a full screen the display has not made yet, where SDL reports the screen's
// size) the surface is made anew: the frame is drawn whole into it, and in part from then on.
TEST_F(WindowSurfaceTest, AResizedWindowShowsItsFramesInItsNewSurface) {
    show(12);
    show(16);
    struct Change {
        const char* what;
        int width, height;  // 0: the full screen switched
        bool fullscreen;
        int throughWidth = 0;  // first resized to this width (and as high) between two frames
    };
    const Change changes[] = {{"smaller", 320, 200, false},
                              {"larger", 480, 360, false},
                              {"there and back between two frames", 480, 360, false, 300},
                              {"full screen", 0, 0, true},
                              {"back from full screen", 0, 0, false}};
    for (const Change& change : changes) {
        if (change.throughWidth > 0) {
            SDL_SetWindowSize(window_.handle(), change.throughWidth, change.throughWidth);
            SDL_PumpEvents();
        }
        if (change.width > 0) {
            SDL_SetWindowSize(window_.handle(), change.width, change.height);
        } else {
            ASSERT_EQ(SDL_SetWindowFullscreen(window_.handle(), change.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0),
                      0)
                << SDL_GetError();
        }
        SDL_PumpEvents();
        const Shown resized = show(20);
        EXPECT_FALSE(resized.frame.isPartial()) << change.what;
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_.handle(), &width, &height);
        EXPECT_EQ(surface_.width(), width) << change.what;
        EXPECT_EQ(resized.screenshot.getWidth(), width) << change.what;
        EXPECT_TRUE(showsTheFrame(resized.screen, resized.screenshot, window_.handle())) << change.what;
        const Shown over = show(28);
        EXPECT_TRUE(over.frame.isPartial()) << change.what;
        EXPECT_TRUE(showsTheFrame(over.screen, over.screenshot, window_.handle())) << change.what;
    }
}

// An exposed window shows the kept surface again, without drawing the frame anew.
TEST_F(WindowSurfaceTest, AWindowThatLostItsPixelsShowsTheKeptSurfaceAgain) {
    show(12);
    const Shown drawn = show(12);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_.handle(), &info) || info.subsystem != SDL_SYSWM_X11) {
        GTEST_SKIP() << "not an X11 window";
    }
    Display* display = info.info.x11.display;
    GC gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
    XSetForeground(display, gc, 0x00FF00);
    XFillRectangle(display, info.info.x11.window, gc, 0, 0, kWidth, kHeight);
    XFreeGC(display, gc);
    ASSERT_NE(shownPixels(window_.handle()).getData(), drawn.screen.getData()) << "the window was painted over";
    EXPECT_FALSE(surface_.refresh()) << "the surface still holds the frame";
    ASSERT_TRUE(surface_.showWhole());
    EXPECT_TRUE(showsTheFrame(shownPixels(window_.handle()), drawn.screenshot, window_.handle()));
}

// No GL driver, nor the compiler Mesa's software renderer brings, is in this process.
TEST_F(WindowSurfaceTest, NoGlLibraryIsMapped) {
    show(12);
    show(40);
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    std::string line;
    std::vector<std::string> found;
    while (std::getline(maps, line)) {
        for (const char* library : {"libGL", "libEGL", "libgallium", "swrast", "libLLVM", "_dri.so"}) {
            if (line.find(library) != std::string::npos) {
                found.push_back(line);
            }
        }
    }
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST(XExtensions, TheDisplayNamesTheExtensionsItOffers) {
    const char* display = SDL_getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X display";
    }
    const std::optional<std::vector<std::string>> offered =
        XExtensions::offered({"MIT-SHM", "NO-SUCH-EXTENSION", "BIG-REQUESTS"});
    ASSERT_TRUE(offered.has_value()) << "the display could not be asked";
    EXPECT_EQ(*offered, (std::vector<std::string>{"MIT-SHM", "BIG-REQUESTS"}));
}

}  // namespace
}  // namespace lx
