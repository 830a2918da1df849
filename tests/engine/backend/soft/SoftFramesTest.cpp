// Frames of real scenes drawn by the director through the CPU renderer: drawn in part over the
// frame before, each shows the very pixels of the same frame drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/CachedLayer.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Image.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TransitionFade.h"
#include "engine/backend/headless/TestHarness.h"
#include "engine/backend/soft/SoftRenderer.h"

namespace lx {
namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kFrames = 75;
constexpr const char* kFont = "NotoSans-Bold-LatinCyrillic.ttf";

// A round spot fading out to its edge over a colour ramp: soft edges and transparent corners.
Texture2D* spot(int side) {
    Image picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) - 0.5f;
            // 1 at the centre, 0 at half a side from it and negative in the corners, which the
            // alpha below turns to 0.
            const float edge = 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy);
            uint8_t* p =
                &picture.data()[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(255 * x / side);
            p[1] = static_cast<uint8_t>(255 * y / side);
            p[2] = 200;
            // The alpha is full where edge reaches 0.425 (0.425 * 600 = 255), so the outer 42.5%
            // of the radius is the soft rim. The min keeps the cast within a byte.
            p[3] = static_cast<uint8_t>(edge <= 0.0f ? 0 : std::min(255.0f, edge * 600.0f));
        }
    }
    return Texture2D::createWithImage(picture);
}

Sprite* spotSprite(float x, float y, int side) {
    Sprite* sprite = Sprite::createWithTexture(spot(side));
    sprite->setPosition(Vec2(x, y));
    return sprite;
}

// The clock's label changing each second, a pulsing button, a draining bar.
Scene* clockAndPulse() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 40, 90, 255)));
    scene->addChild(spotSprite(1024, 700, 900));
    Label* clock = Label::createWithTTF("0:00", kFont, 60);
    clock->setPosition(Vec2(300, 1400));
    scene->addChild(clock);
    // The lambda takes its own copy and, being mutable, keeps it from tick to tick; this variable
    // stays 0.
    int seconds = 0;
    clock->schedule(
        [clock, seconds](float) mutable {
            ++seconds;
            // The remainder keeps the text at four characters: after 0:09 comes 0:00.
            clock->setString("0:0" + std::to_string(seconds % 10));
        },
        1.0f / 3.0f, "tick");
    Sprite* button = spotSprite(1700, 300, 200);
    button->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.15f), ScaleTo::create(0.3f, 1.0f))));
    scene->addChild(button);
    DrawNode* bar = DrawNode::create();
    scene->addChild(bar);
    float drained = 0.0f;
    bar->schedule(
        [bar, drained](float dt) mutable {
            drained += dt * 150.0f;
            // The bar is drawn afresh at its new length. Without the clear the longer rectangles
            // of earlier frames would stay under it, and its half-transparent colour would pile
            // up.
            bar->clear();
            bar->drawSolidRect(Vec2(100, 100), Vec2(1200 - drained, 160), Color4B(230, 120, 20, 200));
        },
        "drain");
    return scene;
}

// Clips, plain with a threshold and inverted, swaying under a tilted picture.
Scene* clipsAndTilt() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(60, 30, 30, 255)));
    Sprite* stencil = spotSprite(0, 0, 500);
    stencil->runAction(RepeatForever::create(RotateBy::create(2.0f, 90.0f)));
    ClippingNode* clip = ClippingNode::create(stencil);
    // The stencil spot's soft rim has alphas on both sides of one half, so the threshold cuts
    // through the rim and not at the sprite's square outline.
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(Vec2(600, 800));
    Sprite* inside = spotSprite(0, 0, 700);
    inside->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(120, 60)), MoveBy::create(0.5f, Vec2(-120, -60)))));
    clip->addChild(inside);
    scene->addChild(clip);
    DrawNode* hole = DrawNode::create();
    hole->drawSolidCircle(Vec2(0, 0), 200, 40, Color4B::WHITE);
    ClippingNode* outside = ClippingNode::create(hole);
    outside->setInverted(true);
    outside->setPosition(Vec2(1500, 800));
    Sprite* around = spotSprite(0, 0, 800);
    around->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.4f, 90), FadeTo::create(0.4f, 255))));
    outside->addChild(around);
    scene->addChild(outside);
    Sprite* tilted = spotSprite(1024, 300, 400);
    // Turns about the x axis, out of the picture's plane, where the stencil spot above turns
    // within it.
    tilted->runAction(RepeatForever::create(RotateBy::create(1.5f, Vec3(60, 0, 0))));
    scene->addChild(tilted);
    return scene;
}

// An off-screen picture drawn again each frame, then a fade into another scene.
Scene* offScreenThenFade() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 70, 40, 255)));
    RenderTexture* canvas = RenderTexture::create(600, 400);
    canvas->setPosition(Vec2(1024, 768));
    scene->addChild(canvas);
    // The sprite is no node's child, so the reference held by the lambda's copy of this pointer
    // keeps it alive between paints.
    RefPtr<Sprite> moving(spotSprite(100, 200, 300));
    canvas->schedule(
        [canvas, moving](float) {
            moving->setPositionX(moving->getPositionX() + 9.0f);
            // The sprite has to be visited between begin and end to land in the canvas. The clear
            // colour is half transparent, so the canvas also blends with the layer behind it.
            canvas->beginWithClear(0.2f, 0.2f, 0.6f, 0.5f);
            canvas->visitNode(moving.get());
            canvas->end();
        },
        "paint");
    // The second scene is built when the timer fires, so its actions begin with the fade and not
    // with this scene.
    scene->scheduleOnce(
        [](float) { Director::getInstance()->replaceScene(TransitionFade::create(0.5f, clipsAndTilt())); }, 0.4f,
        "fade");
    return scene;
}

// Noise, so that a texel read one place off shows.
Texture2D* noise(int width, int height) {
    Image picture(width, height);
    // A fixed start: each scene is built once for each of the two runs, and the frames can only
    // agree if both get the same noise.
    uint32_t state = 99991;
    for (size_t i = 0; i < picture.data().size(); ++i) {
        // The product wraps in 32 bits on purpose. The top byte is the one used, since the low
        // bits of such a generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        picture.data()[i] = static_cast<uint8_t>(state >> 24);
        if (i % 4 == 3) {
            // Of every 97 texels the first 60 are opaque. No picture width used here is a multiple
            // of 97, so the runs shift from row to row: at width 301 the pattern moves by 10
            // texels a row.
            picture.data()[i] = (i / 4) % 97 < 60 ? 255 : picture.data()[i];  // opaque runs among soft texels
        }
    }
    return Texture2D::createWithImage(picture);
}

// Upright pictures scaled by odd factors, with small changes among them: the parts redrawn cut
// through the pictures at every column.
Scene* scaledPicturesAroundSmallChanges() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 40, 40, 255)));
    for (int i = 0; i < 6; ++i) {
        Sprite* picture = Sprite::createWithTexture(noise(301 + 17 * i, 203 + 11 * i));
        picture->setPosition(Vec2(170.0f + 333.3f * static_cast<float>(i), 500.0f + 91.7f * static_cast<float>(i)));
        // From 0.61 to 1.475 over the six pictures, so some are shrunk and some enlarged.
        picture->setScale(0.61f + 0.173f * static_cast<float>(i));
        picture->setColor(Color3B(180, 200, 160));
        scene->addChild(picture);
        Sprite* blink = spotSprite(170.0f + 333.3f * static_cast<float>(i), 500.0f + 91.7f * static_cast<float>(i), 40);
        // Each spot moves over the middle of its picture and back, in 0.2 seconds for the first
        // and 0.35 for the last. The differing periods keep changing which places are redrawn
        // together.
        blink->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.1f + 0.03f * i, Vec2(13.0f + i, 7.0f)),
                                                                MoveBy::create(0.1f, Vec2(-13.0f - i, -7.0f)))));
        scene->addChild(blink);
    }
    return scene;
}

// A brown board of `size` drawn from its own picture, hanging from its top edge's middle at
// `top`, opaque but for a rim of `rim` points.
CachedLayer* cachedBoard(const Size& size, const Vec2& top, float rim) {
    CachedLayer* board = CachedLayer::create();
    board->setContentSize(size);
    board->setAnchorPoint(Vec2(0.5f, 1.0f));
    board->setPosition(top);
    board->setCaching(true);
    board->addChild(LayerColor::create(Color4B(120, 80, 40, 255), size.width, size.height));
    board->setOpaqueArea(Rect(rim, rim, size.width - 2.0f * rim, size.height - 2.0f * rim));
    return board;
}

// A board drawn from its own picture, swinging in 3D and pausing, opaque but for its rim, over a
// picture drifting behind it and a spot moving beside it; on the board a spot moves for a while
// and then stands, so the picture is drawn anew and then kept.
Scene* swingingCachedBoard() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(25, 25, 60, 255)));
    Sprite* behind = spotSprite(250, 1200, 300);
    behind->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(20, -400))));
    Sprite* drifting = Sprite::createWithTexture(noise(401, 297));
    drifting->setPosition(Vec2(1200, 800));
    drifting->setScale(4.5f);
    drifting->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(-37, 23))));
    scene->addChild(drifting);
    scene->addChild(behind);
    CachedLayer* board = cachedBoard(Size(1200, 1000), Vec2(1224, 1336), 30.0f);
    Sprite* plank = Sprite::createWithTexture(noise(333, 217));
    plank->setPosition(Vec2(600, 500));
    plank->setScale(2.3f);
    board->addChild(plank);
    Sprite* moving = spotSprite(400, 500, 260);
    moving->runAction(MoveBy::create(0.4f, Vec2(300, 40)));
    board->addChild(moving);
    board->runAction(RepeatForever::create(Sequence::create(
        RotateTo::create(0.3f, Vec3(-4, 0, 0)), DelayTime::create(0.3f), RotateTo::create(0.3f, Vec3(4, 0, 0)))));
    scene->addChild(board);
    return scene;
}

// A board drawn from its own picture, leaning back slowly (its drifts wait where they are
// shown) with a clipped row of pictures gliding on an opaque panel, and a spot moving over the
// board's corner in front of it and over the screen behind: the board's picture is drawn again
// in part each frame, and the window around what changed.
Scene* rowGlidingOnACachedBoard() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 20, 50, 255)));
    Sprite* drifting = Sprite::createWithTexture(noise(301, 211));
    drifting->setPosition(Vec2(1024, 768));
    drifting->setScale(7.0f);
    drifting->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(31, -17))));
    scene->addChild(drifting);
    CachedLayer* board = cachedBoard(Size(1400, 1100), Vec2(1024, 1350), 40.0f);
    std::vector<uint8_t> white(size_t{16} * 16 * 4, 255);
    Sprite* panel = Sprite::createWithTexture(Texture2D::createWithData(white.data(), 16, 16));
    panel->setScale(86.0f, 20.0f);
    panel->setPosition(Vec2(700, 550));
    panel->setColor(Color3B(90, 160, 60));
    board->addChild(panel);
    DrawNode* window = DrawNode::create();
    window->drawSolidRect(Vec2(-640, -140), Vec2(640, 140), Color4B::WHITE);
    ClippingNode* clip = ClippingNode::create(window);
    clip->setPosition(Vec2(700, 550));
    Node* row = Node::create();
    for (int i = 0; i < 9; ++i) {
        Sprite* cell = Sprite::createWithTexture(noise(53, 41));
        cell->setScale(4.1f);
        cell->setPosition(Vec2(-900.0f + 260.0f * static_cast<float>(i), 0.0f));
        row->addChild(cell);
    }
    row->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(-97.3f, 0.0f))));
    clip->addChild(row);
    board->addChild(clip);
    board->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(1.5f, Vec2(3, -2)), MoveBy::create(1.5f, Vec2(-3, 2)))));
    scene->addChild(board);
    Sprite* guide = spotSprite(300, 300, 500);
    guide->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(43, 29))));
    scene->addChild(guide);
    return scene;
}

struct SceneCase {
    const char* name;
    Scene* (*make)();
};
const SceneCase kScenes[] = {
    {"clock and pulse", clockAndPulse},
    {"clips and tilt", clipsAndTilt},
    {"off-screen then fade", offScreenThenFade},
    {"scaled pictures around small changes", scaledPicturesAroundSmallChanges},
    {"swinging cached board", swingingCachedBoard},
    {"row gliding on a cached board", rowGlidingOnACachedBoard},
};

struct Shown {
    std::vector<Image> frames;
    int partial = 0;  // frames drawn in part
};

// Plays a scene for kFrames steps and keeps a picture of the surface after each. The two runs
// differ in nothing but inPart, so any difference between their pictures comes from drawing in
// part.
Shown run(const SceneCase& scene, bool inPart) {
    TestHarness harness(TestHarness::Options()
                            .frame(kWidth, kHeight)
                            .assets(std::string(LUMARIX_TEST_SOURCE_DIR) + "assets-src/", {"fonts"}));
    Shown shown;
    {
        std::vector<uint32_t> surface(static_cast<size_t>(kWidth) * kHeight);
        SoftRenderer renderer;
        renderer.setSurface(surface.data(), kWidth, kHeight, kWidth);
        // When set, the renderer may count on the surface still holding the last frame and redraw
        // just the changed parts; when not, each drawn frame must be whole.
        renderer.setKeepsLastFrame(inPart);
        harness.director().setRenderer(&renderer);
        // A step in which nothing changed may then go undrawn, which is why lastFrameDrawn() is
        // asked before the frame's info is counted.
        harness.director().setDrawEveryFrame(false);
        harness.runScene(scene.make());
        for (int frame = 0; frame < kFrames; ++frame) {
            harness.step();
            shown.frames.push_back(renderer.readFrame());
            shown.partial += harness.director().lastFrameDrawn() && harness.director().lastFrameInfo().isPartial();
            renderer.windowShown();
        }
        // The renderer and its surface end with this block while the harness lives on, so the
        // director has to let go of them first.
        harness.director().setRenderer(nullptr);
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(harness.logLines().empty()) << scene.name << ": " << harness.logLines().front();
    return shown;
}

void expectPartsShowTheWhole(const SceneCase& scene) {
    const Shown inPart = run(scene, true);
    const Shown whole = run(scene, false);
    // Without this the comparison could pass with both runs drawing every frame whole.
    EXPECT_GT(inPart.partial, 0) << scene.name << ": some frames are drawn in part";
    EXPECT_EQ(whole.partial, 0) << scene.name;
    ASSERT_EQ(inPart.frames.size(), whole.frames.size());
    for (size_t i = 0; i < inPart.frames.size(); ++i) {
        // Compared inside ASSERT_TRUE so that a failure prints the scene and frame number and not
        // the pixel data. It leaves this function at the first differing frame, and the test goes
        // on with the next scene.
        ASSERT_TRUE(inPart.frames[i].getData() == whole.frames[i].getData()) << scene.name << ", frame " << i;
    }
}

TEST(SoftFrames, AFrameRedrawnInPartShowsWhatItShowsDrawnWhole) {
    for (const SceneCase& scene : kScenes) {
        expectPartsShowTheWhole(scene);
    }
}

}  // namespace
}  // namespace lx
