// The CPU renderer against the OpenGL one on a scene of the game's own art: the picture a player
// sees does not change with the renderer, within a rounding step where pictures are filtered.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/backend/headless/TestHarness.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/soft/SoftRenderer.h"

namespace lx {
namespace {

// The frame for both renderers. The GL drawable, the CPU surface and the harness must agree on it,
// or the two images could not be compared byte by byte.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A tile body with its face as a child, centred on it. Position and scale are set on the body
// alone and the face follows. The sprite frames must already be in the cache, so the sheet is
// loaded before a scene is built.
Sprite* tile(const char* face, float x, float y, float scale) {
    Sprite* body = Sprite::createWithSpriteFrameName("tiles_2_0.png");
    Sprite* front = Sprite::createWithSpriteFrameName(face);
    front->setPosition(Vec2(body->getContentSize().width / 2, body->getContentSize().height / 2));
    body->addChild(front);
    body->setPosition(Vec2(x, y));
    body->setScale(scale);
    return body;
}

// A play screen's kinds of drawing: the background, tiles, a tilted and a faded one, a dimming
// layer, a label with an outline, and a clip with an alpha threshold.
Scene* gameLikeScene() {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create("game_bg_0.png");
    const Size win = Director::getInstance()->getWinSize();
    background->setPosition(Vec2(win.width / 2, win.height / 2));
    // The larger of the two ratios, so the picture covers the window both ways and may stick out
    // on one. A 1000 x 500 picture in a 2000 x 1500 window takes max(2, 3) = 3 and becomes 3000 x
    // 1500.
    background->setScale(
        std::max(win.width / background->getContentSize().width, win.height / background->getContentSize().height));
    scene->addChild(background);
    const char* faces[] = {"tiles_face_2_0.png", "tiles_face_2_1.png", "tiles_face_2_10.png", "tiles_face_2_11.png"};
    for (int i = 0; i < 8; ++i) {
        // The centres run from x = 300 to 1630 and the scales from 0.9 to 1.25, so the same four
        // faces are filtered at eight different sizes.
        scene->addChild(tile(faces[i % 4], 300.0f + 190.0f * static_cast<float>(i), 900.0f, 0.9f + 0.05f * i));
    }
    Sprite* tilted = tile(faces[1], 500, 400, 1.2f);
    // One tile uses setRotationX alone and the faded one below uses setRotation, so both ways of
    // tilting are compared.
    tilted->setRotationX(35.0f);
    scene->addChild(tilted);
    Sprite* faded = tile(faces[2], 900, 400, 1.0f);
    faded->setOpacity(120);
    faded->setRotation(12.0f);
    scene->addChild(faded);
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 90), 700, 500));
    Label* label = Label::createWithTTF("Lumarix 12:34", "NotoSans-Bold-LatinCyrillic.ttf", 90);
    label->enableOutline(Color4B(40, 20, 0, 255), 4);
    label->setPosition(Vec2(1400, 1300));
    scene->addChild(label);
    // The stencil sits at the clip's own origin at twice its size. The plain layer is seen only
    // through it, so a renderer that applies the threshold differently shows it along the edges.
    Sprite* stencil = tile(faces[3], 0, 0, 2.0f);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(Vec2(1600, 450));
    clip->addChild(LayerColor::create(Color4B(200, 40, 160, 255), 300, 300));
    scene->addChild(clip);
    return scene;
}

// Builds a new scene for each renderer, so nothing is shared between the two pictures but the
// harness and its caches. The frame is read before the renderer is taken off the director, which
// must not keep a pointer to one that is about to be destroyed.
Image drawnBy(TestHarness& harness, Renderer& renderer, const std::function<Image()>& read) {
    harness.director().setRenderer(&renderer);
    harness.runScene(gameLikeScene());
    Image frame = read();
    harness.director().setRenderer(nullptr);
    return frame;
}

TEST(SoftAgainstGl, TheGamesArtLooksAsItDoesOnOpenGL) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "no video: " << SDL_GetError();
    }
    // Made before either renderer and kept for both, so the two pictures come from the same assets
    // and window size.
    TestHarness harness(TestHarness::Options().frame(kWidth, kHeight).assets(LUMARIX_TEST_ASSETS_DIR, {"HDR", "i18n"}));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tile2.plist"));
    Image onGl;
    {
        // The window is declared before the renderer, so on an early return it is destroyed after
        // it. The block ends the GL part before the CPU renderer starts.
        SdlWindow window;
        WindowOptions options;
        options.visible = false;
        options.width = kWidth;
        options.height = kHeight;
        GlRenderer gl;
        if (!window.open(options) || !gl.init(window.isGles())) {
            GTEST_SKIP() << "no OpenGL context here";
        }
        gl.setDrawableSize(kWidth, kHeight);
        onGl = drawnBy(harness, gl, [&] { return gl.readFrame(); });
        // Autoreleased objects go first, while the renderer and its context still exist.
        AutoreleasePool::getInstance().clear();
        gl.shutdown();
        window.close();
    }
    // One 32-bit value a pixel. The renderer draws into this memory, so the vector is declared
    // first and outlives it. The last argument of setSurface is the row length in pixels, here
    // without padding.
    std::vector<uint32_t> surface(static_cast<size_t>(kWidth) * kHeight);
    SoftRenderer soft;
    soft.setSurface(surface.data(), kWidth, kHeight, kWidth);
    const Image onCpu = drawnBy(harness, soft, [&] { return soft.readFrame(); });
    // The message is put together only when the check fails, and then there is at least one line
    // for front() to return.
    EXPECT_TRUE(harness.logLines().empty()) << harness.logLines().front();

    // Filtering rounds differently by a step or two; an edge pixel may fall the other way.
    ASSERT_EQ(onGl.getData().size(), onCpu.getData().size());
    size_t off = 0;
    long long total = 0;
    // Steps a pixel at a time and compares red, green and blue; alpha is left out. Channel
    // differences of 3, 9 and 0 add 12 to the total and, as the worst is above 8, count as one
    // pixel that is off.
    for (size_t i = 0; i < onGl.getData().size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int difference = std::abs(onGl.getData()[i + c] - onCpu.getData()[i + c]);
            worst = std::max(worst, difference);
            total += difference;
        }
        off += worst > 8 ? 1 : 0;
    }
    const size_t pixels = onGl.getData().size() / 4;
    // Saves both pictures when the variable names a folder, whether or not the checks below pass.
    if (const char* folder = std::getenv("LUMARIX_TEST_SHOTS")) {
        onGl.saveToPng(std::string(folder) + "/soft_against_gl_gl.png");
        onCpu.saveToPng(std::string(folder) + "/soft_against_gl_soft.png");
    }
    // At 1024 x 768 there are 786432 pixels and the limit is 157, so at most 156 may be off. The
    // mean below catches what this count cannot: a slight shift over the whole picture.
    EXPECT_LT(off, pixels / 5000) << off << " pixels differ by more than 8";
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(pixels * 3), 0.25) << "mean difference";
}

}  // namespace
}  // namespace lx
