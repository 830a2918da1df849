// Labels through the real GL renderer: what the player sees, not only the rasterised bitmap.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/DrawContext.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace lx {
namespace {

// The frame's size in pixels. The window, the renderer, the frame's description and the pixel
// arithmetic in brightBands all use it, so they have to change together.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
const std::string kFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

// Rows of the frame holding bright (text) pixels, grouped into bands split by dark rows.
int brightBands(const Image& frame) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < kHeight; ++y) {
        bool bright = false;
        for (int x = 0; x < kWidth && !bright; ++x) {
            // Red alone tells text from background: the clear colour has red 10 and the white text
            // 255, with 128 between them. The index expects four bytes a pixel and rows exactly
            // kWidth pixels long.
            bright = frame.getData()[(static_cast<size_t>(y) * kWidth + x) * 4] > 128;
        }
        // Adds one only on a band's first bright row: dark, bright, bright, dark, bright gives 0 +
        // 1 + 0 + 0 + 1 = 2.
        bands += bright && !inBand;
        inBand = bright;
    }
    return bands;
}

TEST(LabelOnGl, TextWithLineBreaksDrawsEveryLineWithOrWithoutABox) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "no video: " << SDL_GetError();
    }
    SdlWindow window;
    GlRenderer renderer;
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = false;
    if (!window.open(options) || !renderer.init(window.isGles())) {
        GTEST_SKIP() << "no OpenGL context here";
    }
    renderer.setDrawableSize(kWidth, kHeight);
    for (const Size& box : {Size::ZERO, Size(300, 0)}) {
        Label* label = Label::createWithTTF("one\ntwo", kFont, 40, box);
        label->setTextColor(Color4B(255, 255, 255, 255));
        FrameInfo frame;
        frame.winSize = Size(kWidth, kHeight);
        frame.frameSize = Size(kWidth, kHeight);
        frame.clearColor = Color4B(10, 20, 30, 255);
        DrawList list(frame);
        DrawContext context(list, Size(kWidth, kHeight));
        label->draw(context, Mat4::translation(40, 60, 0));
        renderer.draw(list, {});
        EXPECT_EQ(brightBands(renderer.readFrame()), 2) << "box width " << box.width;
    }
    AutoreleasePool::getInstance().clear();
    renderer.shutdown();
    window.close();
}

}  // namespace
}  // namespace lx
