// Frames are drawn only when something visible changed: which changes count, which do not, and
// the harness's check that catches a change nobody noted.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "TestPainter.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FrameRecorder.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TransitionFade.h"
#include "engine/View.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

// A running scene with a sprite, a label and a drawing, settled so that nothing is pending.
struct Stage {
    // Members are built in this order, so the harness stands before the create calls below it run,
    // and it goes last.
    lx::TestHarness h;
    lx::Scene* scene = lx::Scene::create();
    lx::Sprite* sprite = lx::Sprite::createWithTexture(lx::Texture2D::placeholder());
    lx::Label* label = lx::Label::create();
    lx::DrawNode* drawing = lx::DrawNode::create();
    lx::Node* offStage = lx::Node::create();

    Stage() {
        h.director().setDrawEveryFrame(false);
        scene->addChild(sprite);
        scene->addChild(label);
        scene->addChild(drawing);
        // No parent holds this node, so without a reference of its own it would go when the pool
        // is drained in the frames below. The destructor gives the reference back while the
        // harness still stands, as its body runs before the members are destroyed.
        offStage->retain();
        h.runScene(scene);
        h.step();
    }
    ~Stage() { offStage->release(); }
    // Runs a frame before answering, so each call moves time on: a loop that counts frames must
    // call it once a frame, and a second call asks about another frame.
    bool frameDrawn() {
        h.step();
        return h.director().lastFrameDrawn();
    }
    // Whether the next frame had a change noted (and so was drawn, unless its drawing is the
    // last frame's).
    bool frameNoted() {
        h.step();
        return h.director().lastFrameChanged();
    }
};

// Applies one change to a settled stage and looks at the two frames after it: the first must note
// the change or stay quiet as the table says, the second must be quiet in every case.
TEST(Redraw, AChangeIsNotedOnlyWhenItIsVisible) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
        // Here it means noted, which is wider than drawn: an empty plain node added, or a new
        // sprite frame on the same texture, counts although the picture stays the same.
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", [](Stage&) {}, false},
        {"moved", [](Stage& s) { s.sprite->setPosition(10, 0); }, true},
        {"moved to where it is", [](Stage& s) { s.sprite->setPosition(s.sprite->getPosition()); }, false},
        {"raised", [](Stage& s) { s.sprite->setPositionZ(5); }, true},
        {"turned", [](Stage& s) { s.sprite->setRotation(15); }, true},
        {"tilted", [](Stage& s) { s.sprite->setRotationX(15); }, true},
        {"scaled", [](Stage& s) { s.sprite->setScale(2); }, true},
        {"scaled to its scale", [](Stage& s) { s.sprite->setScale(1); }, false},
        {"tinted", [](Stage& s) { s.sprite->setColor(lx::Color3B(255, 0, 0)); }, true},
        {"faded", [](Stage& s) { s.sprite->setOpacity(100); }, true},
        {"hidden", [](Stage& s) { s.sprite->setVisible(false); }, true},
        {"anchor moved", [](Stage& s) { s.sprite->setAnchorPoint(lx::Vec2(0, 0)); }, true},
        {"resized", [](Stage& s) { s.sprite->setContentSize(lx::Size(10, 10)); }, true},
        {"flipped", [](Stage& s) { s.sprite->setFlippedX(true); }, true},
        {"another frame",
         [](Stage& s) { s.sprite->setSpriteFrame(lx::SpriteFrame::createWithTexture(lx::Texture2D::placeholder())); },
         true},
        {"brought to the front", [](Stage& s) { s.sprite->setLocalZOrder(3); }, true},
        {"child added", [](Stage& s) { s.scene->addChild(lx::Node::create()); }, true},
        {"child removed", [](Stage& s) { s.sprite->removeFromParent(); }, true},
        {"label text", [](Stage& s) { s.label->setString("12:00"); }, true},
        {"label colour", [](Stage& s) { s.label->setTextColor(lx::Color4B(1, 2, 3, 255)); }, true},
        {"drawing added to",
         [](Stage& s) {
             s.drawing->drawSolidRect({0, 0}, {5, 5}, lx::Color4B::WHITE);
         },
         true},
        {"empty drawing cleared", [](Stage& s) { s.drawing->clear(); }, false},
        {"new texture pixels", [](Stage&) { lx::Texture2D::placeholder()->mutablePixels(); }, true},
        {"off-screen pass",
         [](Stage&) {
             auto* target = lx::RenderTexture::create(8, 8);
             target->beginWithClear(0, 0, 0, 0);
             target->end();
         },
         true},
        {"window resized", [](Stage& s) { s.h.director().getOpenGLView()->setFrameSize(1024, 768); }, true},
        {"clear colour", [](Stage& s) { s.h.director().setClearColor(lx::Color4B(9, 9, 9, 255)); }, true},
        {"a node not on stage moved", [](Stage& s) { s.offStage->setPosition(5, 5); }, false},
        {"another scene", [](Stage& s) { s.h.director().replaceScene(lx::Scene::create()); }, true},
    };
    for (const Case& c : cases) {
        Stage stage;
        c.change(stage);
        EXPECT_EQ(stage.frameNoted(), c.drawn) << c.what;
        EXPECT_FALSE(stage.frameNoted()) << c.what << ": the frame after it has nothing new";
        // The harness compares pictures as well, so a case expected to be quiet fails here if it
        // did alter what is drawn.
        EXPECT_EQ(stage.h.unnotedChanges(), 0) << c.what;
    }
}

// A noted change whose frame draws just what the last frame did leaves the screen alone, unless
// the screen must be shown again.
TEST(Redraw, AFrameThatDrawsWhatTheLastDidIsNotDrawn) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
        bool drawn;
    };
    const Case cases[] = {
        {"moved", [](Stage& s) { s.sprite->setPosition(10, 0); }, true},
        {"moved away and back",
         [](Stage& s) {
             s.sprite->setPosition(10, 0);
             s.sprite->setPosition(0, 0);
         },
         false},
        {"the same picture again",
         [](Stage& s) { s.sprite->setSpriteFrame(lx::SpriteFrame::createWithTexture(lx::Texture2D::placeholder())); },
         false},
        {"shown again though unchanged", [](Stage& s) { s.h.director().showNextFrame(); }, true},
    };
    for (const Case& c : cases) {
        Stage stage;
        const unsigned before = stage.h.renderer().framesDrawn();
        c.change(stage);
        EXPECT_EQ(stage.frameDrawn(), c.drawn) << c.what;
        EXPECT_TRUE(stage.h.director().lastFrameChanged()) << c.what;
        EXPECT_EQ(stage.h.renderer().framesDrawn(), before + (c.drawn ? 1 : 0)) << c.what << ": what the backend got";
    }
}

TEST(Redraw, RunningActionsDrawEachFrameTheyChangeSomething) {
    Stage stage;
    stage.sprite->runAction(lx::Sequence::create(lx::MoveBy::create(0.1f, lx::Vec2(60, 0)), lx::DelayTime::create(1),
                                                 lx::FadeOut::create(0.05f)));
    int drawn = 0;
    // A frame is a sixtieth of a second, as 0.1 s of moving makes six. The whole sequence lasts
    // 1.15 s, or about 69 frames, so 80 see it through to the end.
    for (int frame = 0; frame < 80; ++frame) {
        drawn += stage.frameDrawn() ? 1 : 0;
    }
    // Six frames of moving and three of fading; the second of waiting in between draws nothing.
    EXPECT_EQ(drawn, 9);
}

TEST(Redraw, AFadeBetweenScenesDrawsEveryFrame) {
    Stage stage;
    stage.h.director().replaceScene(lx::TransitionFade::create(0.5f, lx::Scene::create()));
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_TRUE(stage.frameDrawn()) << "frame " << frame;
    }
    // One frame is let pass unchecked after the fade's thirty (0.5 s at 60 a second); only the one
    // after it has to be still.
    stage.h.step();
    EXPECT_FALSE(stage.frameDrawn()) << "the new scene stands still";
}

TEST(Redraw, DrawingEveryFrameDrawsUnchangedFramesToo) {
    Stage stage;
    stage.h.director().setDrawEveryFrame(true);
    const unsigned before = stage.h.renderer().framesDrawn();
    EXPECT_TRUE(stage.frameDrawn());
    EXPECT_FALSE(stage.h.director().lastFrameChanged());
    EXPECT_EQ(stage.h.renderer().framesDrawn(), before + 1);
}

// Draws from a member of its own that changes with no note: what the harness must catch.
class Sneaky : public lx::Node {
public:
    LX_CREATE(Sneaky)
    void draw(lx::DrawContext& context, const lx::Mat4& transform) override {
        // The sprite is made in the draw itself and never joins the scene, so only the picture
        // shows where x has put it.
        lx::Sprite::createWithTexture(lx::Texture2D::placeholder())
            ->visit(context, transform * lx::Mat4::translation(x, 0, 0));
    }
    // A bare field with no setter: writing to it tells the director nothing.
    float x = 0;
};

TEST(Redraw, TheHarnessCatchesAPictureThatChangedWithNoChangeNoted) {
    lx::TestHarness h;
    auto* scene = lx::Scene::create();
    auto* sneaky = Sneaky::create();
    scene->addChild(sneaky);
    h.runScene(scene);
    h.step();
    EXPECT_EQ(h.unnotedChanges(), 0);
    sneaky->x = 40;
    h.step();
    EXPECT_EQ(h.unnotedChanges(), 1);
    EXPECT_TRUE(h.logContains("TestHarness: the picture changed with no change noted"));
}

// A backend that keeps its last frame and remembers what it was asked to redraw.
class KeepingRenderer : public lx::RecordingRenderer {
public:
    int redrawParts() const override { return partsTaken; }
    void draw(const lx::DrawList& list, const std::vector<lx::RedrawRect>& redrawn) override {
        lx::RecordingRenderer::draw(list, redrawn);
        quadsDrawn = 0;
        clear = list.startColor();
        // Starts at firstDrawn, so a leading quad that went as the clear colour is not counted.
        for (size_t i = list.firstDrawn(); i < list.commands().size(); ++i) {
            const lx::DrawCommand& command = list.commands()[i];
            const auto touched = [&](const lx::RedrawRect& part) {
                return lx::DrawList::touches(command, list.pointsOf(part));
            };
            // Adds one at most for a quad, however many parts it touches; an empty redrawn means
            // the whole window, where every quad counts.
            quadsDrawn += command.kind == lx::DrawCommand::Kind::Quad &&
                          (redrawn.empty() || std::any_of(redrawn.begin(), redrawn.end(), touched));
        }
        // An entry without a rectangle stands for the whole window, and isPartial() is false for
        // it. Either this or the loop below adds an entry, so back() has one to return.
        if (redrawn.empty()) {
            parts.push_back(lx::FrameInfo{});
        }
        for (const lx::RedrawRect& part : redrawn) {
            parts.push_back(lx::FrameInfo{{}, {}, {}, part.x, part.y, part.width, part.height});
        }
        info = parts.back();
    }
    lx::FrameInfo info;                // the last part drawn
    // Grows from frame to frame, as draw() does not empty it; a test that wants one frame's parts
    // clears it first or skips the earlier ones.
    std::vector<lx::FrameInfo> parts;  // every part drawn (or the whole window), in order
    size_t quadsDrawn = 0;             // of the last frame, in its parts
    lx::Color4B clear;                 // the last frame's
    int partsTaken = 1;
};

struct Box {
    float x0, y0, x1, y1;
};

// One colour for all, no texture and w = 1 at each corner, so two frames made of these differ only
// by where the boxes are, how many there are and in what order.
void box(lx::TestPainter& renderer, const Box& b) {
    const lx::Color4B c(10, 20, 30, 255);
    const lx::Vertex v[4] = {
        {b.x0, b.y0, 1, 0, 0, c}, {b.x1, b.y0, 1, 0, 0, c}, {b.x1, b.y1, 1, 0, 0, c}, {b.x0, b.y1, 1, 0, 0, c}};
    renderer.drawQuad(nullptr, v);
}

// Draws a frame before and a frame after through the same recorder and checks what the backend was
// asked to redraw: one rectangle around the old and new places, the whole window, or nothing at
// all.
TEST(Redraw, ARecordedFrameRedrawsTheOldAndNewPlaceOfWhatChanged) {
    struct Frame {
        std::vector<Box> boxes;
        float threshold = 0.5f;  // of a clip drawn around the last box
        float width = 2048;      // of the window, in pixels as in points
    };
    struct Case {
        const char* what;
        Frame before, after;
        bool partial;
        Box redrawn;  // in window pixels (without the margin)
        size_t quadsDrawnAgain;
        // False when the recorder passes nothing on; the output then still holds the first frame,
        // so the remaining checks are skipped.
        bool sent = true;
    };
    const Box a{0, 0, 100, 100}, b{500, 500, 600, 560}, c{1000, 200, 1040, 260};
    // The moved b covers x 500 to 600 before and 510 to 610 after, hence the part from 500 to 610.
    // When c moves too, from y 200-260 to 210-270, the rectangle spans both boxes, 500 to 1040 by
    // 200 to 560, as this renderer takes one part. The large box, 2048 x 1000 of 2048 x 1536, is
    // about 65 percent of the window and brings a whole frame. The box at y 1600 lies above the
    // top at 1536, so its move is not sent.
    const Case cases[] = {
        {"a box moved", {{a, b, c}}, {{a, {510, 500, 610, 560}, c}}, true, {500, 500, 610, 560}, 1},
        {"a box added between", {{a, c}}, {{a, b, c}}, true, {500, 500, 600, 560}, 1},
        {"a box removed", {{a, b, c}}, {{a, c}}, true, {500, 500, 600, 560}, 0},
        {"boxes moved on both sides of a clip",
         {{a, b, c}},
         {{a, {510, 500, 610, 560}, {1000, 210, 1040, 270}}},
         true,
         {500, 200, 1040, 560},
         2},
        {"the clip changed", {{a, b, c}}, {{a, b, c}, 0.7f}, false, {}, 0},
        {"a change over most of the window", {{a, b, c}}, {{a, b, {0, 0, 2048, 1000}}}, false, {}, 0},
        {"the window resized", {{a, b, c}}, {{a, b, c}, 0.5f, 1024}, false, {}, 0},
        {"a box moved above the window",
         {{a, {600, 1600, 700, 1660}, c}},
         {{a, {610, 1600, 710, 1660}, c}},
         true,
         {},
         0,
         false},
    };
    for (const Case& k : cases) {
        KeepingRenderer output;
        lx::FrameRecorder recorder;
        lx::TestPainter painter(output, &recorder);
        for (const Frame* f : {&k.before, &k.after}) {
            lx::FrameInfo info;
            info.winSize = lx::Size(f->width, 1536);
            info.frameSize = lx::Size(f->width, 1536);
            painter.beginFrame(info);
            for (size_t i = 0; i < f->boxes.size(); ++i) {
                // Only the last box sits in the clip. The endClip after the loop closes what is
                // opened here, so a frame needs at least one box.
                if (i + 1 == f->boxes.size()) {
                    painter.beginClip(f->threshold, false);
                    painter.beginClippedContent();
                }
                box(painter, f->boxes[i]);
            }
            painter.endClip();
            painter.endFrame();
        }
        ASSERT_EQ(recorder.lastFrameSent(), k.sent) << k.what;
        if (!k.sent) {
            continue;
        }
        ASSERT_EQ(output.info.isPartial(), k.partial) << k.what;
        if (k.partial) {
            // The part has a margin of 2 pixels on each side: for the moved box x starts at 498
            // and the width is 110 + 4 = 114.
            EXPECT_EQ(output.info.redrawX, static_cast<int>(k.redrawn.x0) - 2) << k.what;
            EXPECT_EQ(output.info.redrawY, static_cast<int>(k.redrawn.y0) - 2) << k.what;
            EXPECT_EQ(output.info.redrawWidth, static_cast<int>(k.redrawn.x1 - k.redrawn.x0) + 4) << k.what;
            EXPECT_EQ(output.info.redrawHeight, static_cast<int>(k.redrawn.y1 - k.redrawn.y0) + 4) << k.what;
            EXPECT_EQ(output.quadsDrawn, k.quadsDrawnAgain) << k.what << ": only what touches the change";
        }
    }
}

// Changes far apart are redrawn as parts of their own, as many as the backend takes in one frame;
// changes close together, or more than it takes, share a part.
TEST(Redraw, ChangesFarApartAreRedrawnAsPartsOfTheirOwn) {
    // The boxes p, q, s and t lie near the window's corners and u near its middle; r is close to
    // p, with only 10 points between the moved p, which ends at 160, and r's old place at 170.
    const Box p{100, 100, 150, 150}, q{1800, 1300, 1850, 1350}, r{170, 100, 220, 150};
    const Box s{1800, 100, 1850, 150}, t{100, 1300, 150, 1350}, u{1000, 700, 1050, 750};
    auto moved = [](const Box& b) { return Box{b.x0 + 10, b.y0, b.x1 + 10, b.y1}; };
    struct Case {
        const char* what;
        int partsTaken;
        std::vector<Box> boxes;
        size_t parts;
    };
    // For a single part the case takes p and u, whose common rectangle of about 960 x 650 is a
    // fifth of the window and stays partial. A rectangle around p and q would be about 1760 x
    // 1250, more than the 2048 x 1000 that brings a whole frame in the test above.
    const Case cases[] = {
        {"two far apart", 4, {p, q}, 2},
        {"two apart, one part taken", 1, {p, u}, 1},
        {"two apart, four parts taken", 4, {p, u}, 2},
        {"two close together", 4, {p, r}, 1},
        {"five far apart, four parts taken", 4, {p, q, s, t, u}, 4},
    };
    for (const Case& k : cases) {
        KeepingRenderer output;
        output.partsTaken = k.partsTaken;
        lx::FrameRecorder recorder;
        lx::TestPainter painter(output, &recorder);
        for (const bool after : {false, true}) {
            lx::FrameInfo info;
            info.winSize = lx::Size(2048, 1536);
            info.frameSize = lx::Size(2048, 1536);
            painter.beginFrame(info);
            box(painter, {0, 0, 2048, 1536});  // a backdrop under everything
            for (const Box& b : k.boxes) {
                box(painter, after ? moved(b) : b);
            }
            painter.endFrame();
        }
        ASSERT_EQ(output.parts.size(), 1 + k.parts) << k.what << ": the whole frame, then the parts";
        int covered = 0;
        for (size_t i = 1; i < output.parts.size(); ++i) {
            const lx::FrameInfo& part = output.parts[i];
            ASSERT_TRUE(part.isPartial()) << k.what;
            covered += part.redrawWidth * part.redrawHeight;
        }
        for (const Box& b : k.boxes) {
            // The box moves 10 to the right, so this holds both its places; a part with only the
            // new one would leave the old picture on screen.
            const Box both{b.x0, b.y0, b.x1 + 10, b.y1};
            const bool inAPart = std::any_of(output.parts.begin() + 1, output.parts.end(), [&](const lx::FrameInfo& f) {
                return f.redrawX <= both.x0 && f.redrawY <= both.y0 && f.redrawX + f.redrawWidth >= both.x1 &&
                       f.redrawY + f.redrawHeight >= both.y1;
            });
            EXPECT_TRUE(inAPart) << k.what << ": the box at " << b.x0 << ", " << b.y0;
        }
        if (k.parts > 1) {
            // Five changes in four parts mean that two share one. Pairing u with a corner would
            // cover at least 860 x 650, over the limit of 314572, so the pair must lie along one
            // edge of the window.
            EXPECT_LT(covered, 2048 * 1536 / 10) << k.what << ": far from one rectangle around them all";
        }
    }
}

}  // namespace

// A recorder in front of a renderer that keeps its frames, for a window of 2048 x 1536 points.
struct Recorded {
    KeepingRenderer output;
    lx::FrameRecorder recorder;
    lx::TestPainter painter{output, &recorder};
    lx::FrameInfo info;

    explicit Recorded(float pixelsPerPoint = 1) {
        info.winSize = lx::Size(2048, 1536);
        info.frameSize = info.winSize * pixelsPerPoint;
    }
};

// A quad at (x, y), 100 points a side, with a w for its bottom and one for its top edge.
struct Placed {
    // The tables fill these fields by position, so {500.0f} sets x alone, and the order of the
    // fields matters.
    float x = 499.9f, y = 500;
    // Only the ratio between the two matters to the picture: 1.05 for both looks like 1 for both,
    // while 1 and 1.05 make a quad in perspective, even with x and y unchanged.
    float bottomW = 1, topW = 1;
    uint8_t red = 10;
};

void placed(lx::TestPainter& renderer, const Placed& p) {
    const lx::Color4B c(p.red, 20, 30, 255);
    const lx::Vertex v[4] = {{p.x, p.y, p.bottomW, 0, 1, c},
                             {p.x + 100, p.y, p.bottomW, 1, 1, c},
                             {p.x + 100, p.y + 100, p.topW, 1, 0, c},
                             {p.x, p.y + 100, p.topW, 0, 0, c}};
    renderer.drawQuad(nullptr, v);
}

// Drifts of less than a quarter of a window pixel from what is on screen are not drawn; they add
// up against the frame shown until they are worth a frame, which then redraws from there.
TEST(Redraw, DriftsSmallerThanAQuarterPixelWaitUntilTheyAddUp) {
    struct Case {
        const char* what;
        float pixelsPerPoint;
        std::vector<Placed> frames;  // after one at x = 499.9
        // One entry for each of frames, in the same order; a shorter list would be read past its
        // end.
        std::vector<bool> sent;
        int redrawnFromX = 0;  // of the last frame sent, when checked: the place shown, less the margin
        float otherStep = 0;   // a second quad far off moves this far each frame
    };
    // With 499.9 on screen, 500.0 and 500.1 are 0.1 and 0.2 away and wait; 500.2 is 0.3 away and
    // is sent, its part starting at 499 - 2 = 497, where the quad was shown. Then 500.3 is only
    // 0.1 from the new place and waits. The limit is in pixels: at half size 0.4 points are 0.2
    // pixels and 0.6 points are 0.3. With another quad moving a frame goes anyway, yet a part that
    // starts at 1510 - 2 = 1508 shows that the small drift was still held back.
    const Case cases[] = {
        {"a tenth of a pixel", 1, {{500.0f}}, {false}},
        {"tenths adding up", 1, {{500.0f}, {500.1f}, {500.2f}, {500.3f}}, {false, false, true, false}, 497},
        {"a tenth up", 1, {{499.9f, 500.1f}}, {false}},
        {"0.3 at once", 1, {{500.2f}}, {true}},
        {"0.4 points in a half-size window", 0.5f, {{500.3f}}, {false}},
        {"0.6 points in a half-size window", 0.5f, {{500.5f}}, {true}},
        {"every w alike", 1, {{499.9f, 500, 1.05f, 1.05f}}, {false}},
        {"the perspective alone", 1, {{499.9f, 500, 1, 1.05f}}, {true}},
        {"a tenth with a new colour", 1, {{500.0f, 500, 1, 1, 11}}, {true}},
        {"a tenth while another moves", 1, {{500.0f}, {500.1f}}, {true, true}, 1508, 10},
        {"tenths adding up while another moves", 1, {{500.0f}, {500.1f}, {500.2f}}, {true, true, true}, 497, 10},
    };
    for (const Case& k : cases) {
        Recorded r(k.pixelsPerPoint);
        // Frame 0 is the default Placed at 499.9, which gives the later ones something to be
        // measured against; its own result is not checked, so frame i answers to sent[i - 1].
        std::vector<Placed> frames{Placed{}};
        frames.insert(frames.end(), k.frames.begin(), k.frames.end());
        std::vector<lx::FrameInfo> lastSent;
        for (size_t i = 0; i < frames.size(); ++i) {
            // Emptied each time so that parts holds this frame alone; a frame not sent leaves it
            // empty, and lastSent keeps the one before.
            r.output.parts.clear();
            r.painter.beginFrame(r.info);
            placed(r.painter, frames[i]);
            if (k.otherStep != 0) {
                const float x = 1500 + k.otherStep * static_cast<float>(i);
                box(r.painter, {x, 1000, x + 100, 1100});
            }
            r.painter.endFrame();
            if (i > 0) {
                EXPECT_EQ(r.recorder.lastFrameSent(), k.sent[i - 1]) << k.what << ", frame " << i;
            }
            if (r.recorder.lastFrameSent()) {
                lastSent = r.output.parts;
            }
        }
        if (k.redrawnFromX != 0) {
            ASSERT_EQ(lastSent.size(), 1u) << k.what;
            EXPECT_EQ(lastSent.front().redrawX, k.redrawnFromX) << k.what;
        }
    }
}

// A first quad of one opaque colour over the whole window goes as the frame's clear colour; any
// other first quad is drawn.
TEST(Redraw, AnOpaqueColourOverTheWholeWindowFirstIsTheClear) {
    struct Case {
        const char* what;
        lx::Color4B color;
        Box box;
        float topW;
        bool textured;
        bool cleared;
    };
    const lx::Color4B opaque(40, 50, 60, 255);
    const Box window{0, 0, 2048, 1536};
    // The last four each miss one condition: alpha 254 and not 255, a top at 1535 that leaves a
    // row uncovered, a w that differs between top and bottom, and a texture.
    const Case cases[] = {
        {"opaque over the window", opaque, window, 1, false, true},
        {"past the window's edges", opaque, {-10, -10, 2100, 1600}, 1, false, true},
        {"translucent", lx::Color4B(40, 50, 60, 254), window, 1, false, false},
        {"short of the top", opaque, {0, 0, 2048, 1535}, 1, false, false},
        {"tilted", opaque, window, 1.1f, false, false},
        {"a picture", opaque, window, 1, true, false},
    };
    for (const Case& k : cases) {
        Recorded r;
        r.painter.beginFrame(r.info);
        const Box& b = k.box;
        const lx::Vertex v[4] = {{b.x0, b.y0, 1, 0, 1, k.color},
                                 {b.x1, b.y0, 1, 1, 1, k.color},
                                 {b.x1, b.y1, k.topW, 1, 0, k.color},
                                 {b.x0, b.y1, k.topW, 0, 0, k.color}};
        r.painter.drawQuad(k.textured ? lx::Texture2D::placeholder() : nullptr, v);
        // This quad is drawn in every case, so the count is 1 when the first one became the clear
        // and 2 when it did not.
        box(r.painter, {500, 500, 600, 600});
        r.painter.endFrame();
        EXPECT_EQ(r.output.quadsDrawn, k.cleared ? 1u : 2u) << k.what;
        EXPECT_EQ(r.output.clear == k.color, k.cleared) << k.what;
    }
}
