// The tile ring's rules on a plain board node with tiles of its own: no board manager, no play
// screen.
#include "play/TileCursor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/MTile.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

const lx::Size kFace(90, 130);
const lx::Size kBody(100, 140);

struct Placed {
    const char* name;
    lx::Vec2 centre;
    uint16_t layer;
    bool free;
};

// b and d lie right of a with c, covered, between them; e sits above b, and f on the next layer
// almost where e is; g lies far up and to the right of d.
const Placed kBoard[] = {
    {"a", {0, 0}, 0, true},     {"b", {100, 0}, 0, true},   {"c", {200, 0}, 0, false},        {"d", {300, 0}, 0, true},
    {"e", {100, 140}, 0, true}, {"f", {102, 141}, 1, true}, {"g", {100 + 300, 300}, 0, true},
};

class TileCursorRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = lx::Node::create();
        board->setContentSize(lx::Size(400, 300));
        for (const Placed& placed : kBoard) {
            lx::RefPtr<MTile> tile(MTile::create());
            lx::Sprite* body = lx::Sprite::create();
            body->setContentSize(kBody);
            body->setPosition(placed.centre);
            board->addChild(body);
            tile->setSprites(body, lx::Sprite::create());
            tile->home = placed.centre;
            tile->z = placed.layer;
            tile->active = placed.free;
            names[tile.get()] = placed.name;
            byName[placed.name] = tile.get();
            tiles.push_back(tile);
        }
        cursor.attach(board.get(), TileCursor::Tiles{
                                       [this]() -> const std::vector<lx::RefPtr<MTile>>& { return tiles; },
                                       [this] { return selected; },
                                       [this](const lx::Vec2& point) { taps.push_back(point); },
                                       kFace,
                                   });
    }

    std::string nameOf(const MTile* tile) const { return tile == nullptr ? "none" : names.at(tile); }

    lx::TestHarness harness;
    lx::RefPtr<lx::Node> board;
    std::vector<lx::RefPtr<MTile>> tiles;
    std::map<const MTile*, std::string> names;
    std::map<std::string, MTile*> byName;
    MTile* selected = nullptr;
    std::vector<lx::Vec2> taps;
    TileCursor cursor;
};

// An arrow goes to the nearest free tile that way, within its quarter first; covered tiles are
// passed over, and of two tiles at about one place the upper one is taken.
TEST_F(TileCursorRulesTest, ArrowsGoToTheNearestFreeTileThatWay) {
    struct Case {
        const char* from;
        lx::Vec2 direction;
        const char* to;
    };
    const lx::Vec2 right(1, 0);
    const lx::Vec2 left(-1, 0);
    const lx::Vec2 up(0, 1);
    const lx::Vec2 down(0, -1);
    const Case cases[] = {
        {"a", right, "b"},    {"b", right, "d"},                    // c is covered
        {"d", left, "b"},     {"e", down, "b"},    {"a", up, "f"},  // f, a layer up, beats e just below it
        {"b", up, "f"},       {"d", up, "g"},  // g in the quarter beats the nearer e and f outside it
        {"d", right, "g"},                     // nothing in the quarter: the nearest on that side
        {"g", right, "none"}, {"a", left, "none"}, {"a", down, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameOf(cursor.nearestFreeToward(byName.at(c.from), c.direction)), c.to)
            << c.from << " toward " << c.direction.x << "," << c.direction.y;
    }
}

// The first press shows the ring on the selected tile, or on the free tile nearest the board's
// middle; an arrow with nothing that way leaves it; Enter taps the tile's middle.
TEST_F(TileCursorRulesTest, TheRingStartsOnTheSelectionOrNearTheMiddleAndTakesByATap) {
    cursor.move(lx::Vec2(1, 0));
    EXPECT_EQ(nameOf(cursor.getTile()), "f");
    cursor.hide();
    selected = byName.at("d");
    cursor.move(lx::Vec2(1, 0));
    EXPECT_EQ(nameOf(cursor.getTile()), "d");
    cursor.move(lx::Vec2(1, 0));
    EXPECT_EQ(nameOf(cursor.getTile()), "g");
    cursor.move(lx::Vec2(1, 0));
    EXPECT_EQ(nameOf(cursor.getTile()), "g") << "nothing further right";
    cursor.take();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps.front(), kBoard[6].centre);

    cursor.hide();
    selected = byName.at("c");  // a covered tile cannot hold the ring
    cursor.move(lx::Vec2(1, 0));
    EXPECT_EQ(nameOf(cursor.getTile()), "f");
}

// A tile taken or covered under the ring hands it to the free tile nearest where it was; with
// none left the ring goes.
TEST_F(TileCursorRulesTest, TheRingMovesOffATakenOrCoveredTileAndGoesWithTheLast) {
    selected = byName.at("b");
    cursor.move(lx::Vec2::ZERO);
    byName.at("b")->destroyed = true;
    cursor.update();
    EXPECT_EQ(nameOf(cursor.getTile()), "a");
    byName.at("a")->active = false;
    cursor.update();
    EXPECT_EQ(nameOf(cursor.getTile()), "f") << "e and f lie about as near: the upper one";
    for (const auto& tile : tiles) {
        tile->destroyed = true;
    }
    cursor.update();
    EXPECT_FALSE(cursor.isShown());
    cursor.take();
    EXPECT_TRUE(taps.empty());
}

}  // namespace
