// The camera's rules on a plain node: no board manager, no play screen.
#include "play/BoardCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Touch.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

const lx::Size kScreen(2048, 1536);

class BoardCameraTest : public ::testing::Test {
protected:
    // A fresh camera on a board of `size` points in the middle of the screen at scale 1.
    void makeBoard(const lx::Size& size, float contentScale = 1.0f, float previewScale = 1.0f) {
        camera = BoardCamera();
        board = lx::Node::create();
        board->setContentSize(size);
        board->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
        board->setPosition(kScreen.width * 0.5f, kScreen.height * 0.5f);
        camera.attach(board.get(), kScreen, contentScale);
        camera.setPreviewScale([previewScale] { return previewScale; });
    }

    // One finger down at `from`, moved to `to` in one move, lifted there: the tap it was, if any.
    std::optional<lx::Vec2> drag(const lx::Vec2& from, const lx::Vec2& to) {
        lx::RefPtr<lx::Touch> touch(lx::Touch::create(0, from));
        camera.touchesBegan({touch.get()});
        touch->setLocation(to);
        camera.touchesMoved({touch.get()});
        return camera.touchesEnded({touch.get()});
    }

    // Two fingers `before` points apart spread to `after` points apart.
    void pinch(float before, float after) {
        const lx::Vec2 middle(kScreen.width * 0.5f, kScreen.height * 0.5f);
        lx::RefPtr<lx::Touch> left(lx::Touch::create(0, middle - lx::Vec2(before * 0.5f, 0.0f)));
        lx::RefPtr<lx::Touch> right(lx::Touch::create(1, middle + lx::Vec2(before * 0.5f, 0.0f)));
        camera.touchesBegan({left.get(), right.get()});
        left->setLocation(middle - lx::Vec2(after * 0.5f, 0.0f));
        right->setLocation(middle + lx::Vec2(after * 0.5f, 0.0f));
        camera.touchesMoved({left.get(), right.get()});
        camera.touchesEnded({left.get(), right.get()});
    }

    // The share of the board's width (or height) on screen, or of the screen's that the board
    // covers when it is the larger.
    float shareInView(bool horizontal) const {
        const lx::Rect box = board->getBoundingBox();
        const float low = horizontal ? box.getMinX() : box.getMinY();
        const float high = horizontal ? box.getMaxX() : box.getMaxY();
        const float screen = horizontal ? kScreen.width : kScreen.height;
        const float shown = std::max(0.0f, std::min(high, screen) - std::max(low, 0.0f));
        return shown / std::min(high - low, screen);
    }

    lx::TestHarness harness;
    lx::RefPtr<lx::Node> board;
    BoardCamera camera;
};

// A touch is a tap until it has travelled more than 100 points (times the art's content scale);
// past that it pans the board by the finger's movement and is no tap.
TEST_F(BoardCameraTest, ATouchIsATapUntilItTravelsPastTheSlop) {
    struct Case {
        float contentScale;
        float travel;
        bool tap;
    };
    const Case cases[] = {
        {1.0f, 0.0f, true},    {1.0f, 99.0f, true}, {1.0f, 100.0f, true}, {1.0f, 100.9f, true},
        {1.0f, 101.0f, false}, {0.5f, 50.0f, true}, {0.5f, 50.9f, true},  {0.5f, 51.0f, false},
    };
    for (const Case& c : cases) {
        makeBoard(lx::Size(1000, 600), c.contentScale);
        const lx::Vec2 start = board->getPosition();
        const lx::Vec2 from(900, 700);
        const lx::Vec2 to = from + lx::Vec2(c.travel, 0.0f);
        const std::optional<lx::Vec2> tap = drag(from, to);
        ASSERT_EQ(tap.has_value(), c.tap) << c.contentScale << " " << c.travel;
        if (c.tap) {
            EXPECT_EQ(board->getPosition(), start) << c.travel;
            const lx::Vec2 expected = board->convertToNodeSpace(to);
            EXPECT_NEAR(tap->x, expected.x, 0.001f);
            EXPECT_NEAR(tap->y, expected.y, 0.001f);
        } else {
            EXPECT_EQ(board->getPosition(), start + lx::Vec2(c.travel, 0.0f)) << c.travel;
        }
    }
}

// Two fingers never make a tap, and a second touch sequence starts its own slop.
TEST_F(BoardCameraTest, TwoFingersMakeNoTap) {
    makeBoard(lx::Size(1000, 600));
    lx::RefPtr<lx::Touch> a(lx::Touch::create(0, lx::Vec2(900, 700)));
    lx::RefPtr<lx::Touch> b(lx::Touch::create(1, lx::Vec2(1100, 700)));
    camera.touchesBegan({a.get(), b.get()});
    EXPECT_FALSE(camera.touchesEnded({a.get(), b.get()}).has_value());
    EXPECT_TRUE(drag(lx::Vec2(900, 700), lx::Vec2(950, 700)).has_value());
}

// Pinches, wheel notches and keys zoom within 2 and the smaller of the preview's scale and 0.35.
TEST_F(BoardCameraTest, ZoomStaysWithinItsLimits) {
    struct Case {
        const char* what;
        float previewScale;
        float steps;   // wheel notches, when no pinch
        float spread;  // points the fingers move apart, when a pinch
        float expected;
    };
    const Case cases[] = {
        {"one notch in", 1.0f, 1.0f, 0.0f, 1.06f},
        {"one notch out", 1.0f, -1.0f, 0.0f, 0.94f},
        {"far in", 1.0f, 100.0f, 0.0f, BoardCamera::kMaxScale},
        {"far out, large preview", 1.0f, -100.0f, 0.0f, 0.35f},
        {"far out, preview at the floor", 0.35f, -100.0f, 0.0f, 0.35f},
        {"far out, small preview", 0.2f, -100.0f, 0.0f, 0.2f},
        {"pinch apart", 1.0f, 0.0f, 200.0f, 1.3f},
        {"pinch together", 1.0f, 0.0f, -200.0f, 0.7f},
        {"wide pinch", 1.0f, 0.0f, 1000.0f, BoardCamera::kMaxScale},
        {"narrow pinch, small preview", 0.1f, 0.0f, -1000.0f, 0.1f},
    };
    for (const Case& c : cases) {
        makeBoard(lx::Size(1000, 600), 1.0f, c.previewScale);
        if (c.spread != 0.0f) {
            pinch(1200.0f, 1200.0f + c.spread);
        } else {
            camera.zoomBySteps(c.steps);
        }
        EXPECT_NEAR(board->getScale(), c.expected, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(camera.minScale(), std::min(c.previewScale, 0.35f)) << c.what;
    }
}

// However far it is dragged, four fifths of the board stay on screen, or of the screen stay
// covered when the board is the larger; the clamp holds exactly at that share.
TEST_F(BoardCameraTest, FourFifthsStayInViewWhateverThePan) {
    struct Case {
        lx::Size size;
        float scale;
        lx::Vec2 push;
    };
    const lx::Size small(1000, 600);
    const lx::Size large(3000, 2400);
    const Case cases[] = {
        {small, 1.0f, {-5000, 0}},     {small, 1.0f, {5000, 0}},    {small, 1.0f, {0, -5000}}, {small, 1.0f, {0, 5000}},
        {small, 0.5f, {-5000, -5000}}, {small, 2.0f, {5000, 5000}}, {large, 1.0f, {-5000, 0}}, {large, 1.0f, {5000, 0}},
        {large, 1.0f, {0, -5000}},     {large, 1.0f, {0, 5000}},
    };
    for (const Case& c : cases) {
        makeBoard(c.size);
        board->setScale(c.scale);
        const lx::Vec2 from(1024, 768);
        drag(from, from + c.push);
        const bool horizontal = c.push.x != 0.0f;
        EXPECT_NEAR(shareInView(horizontal), BoardCamera::kShareInView, 1e-4f)
            << c.size.width << "x" << c.size.height << " at " << c.scale << " pushed " << c.push.x << "," << c.push.y;
        if (c.push.x != 0.0f && c.push.y != 0.0f) {
            EXPECT_NEAR(shareInView(false), BoardCamera::kShareInView, 1e-4f);
        }
    }
}

// A board zoomed in at the edge is pulled back in view as a pan is.
TEST_F(BoardCameraTest, AZoomKeepsTheBoardInViewToo) {
    makeBoard(lx::Size(1000, 600));
    drag(lx::Vec2(1024, 768), lx::Vec2(-4000, 768));
    camera.zoomBySteps(10.0f);
    EXPECT_NEAR(shareInView(true), BoardCamera::kShareInView, 1e-4f);
    EXPECT_GE(shareInView(false), BoardCamera::kShareInView);
}

// Two background taps within 0.4 s bring the board back to the view the level began with; a
// third tap starts a new pair.
TEST_F(BoardCameraTest, ADoubleTapOnTheBackgroundRecentres) {
    struct Case {
        std::vector<double> taps;
        bool recentred;
    };
    const Case cases[] = {
        {{1.0}, false},          {{1.0, 1.3}, true},       {{1.0, 1.4}, true}, {{1.0, 1.41}, false},
        {{1.0, 2.0, 2.3}, true}, {{1.0, 1.3, 1.5}, false},  // after the double tap: the third is a first again
    };
    for (const Case& c : cases) {
        makeBoard(lx::Size(1000, 600));
        camera.rememberHome();
        const lx::Vec2 home = board->getPosition();
        for (const double at : c.taps) {
            if (at == c.taps.back()) {
                // Moved away just before the last tap; only a recentre on that tap brings it back.
                drag(lx::Vec2(1024, 768), lx::Vec2(1324, 768));
                camera.zoomBySteps(2.0f);
            }
            camera.backgroundTapped(at);
        }
        EXPECT_EQ(board->getPosition() == home && board->getScale() == 1.0f, c.recentred)
            << c.taps.size() << " taps, last at " << c.taps.back();
    }
}

}  // namespace
