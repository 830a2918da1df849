// The draw list as the change detector and the renderers read it: a quad's corners where the
// node's transform puts them, and two lists compared command by command.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/DrawContext.h"
#include "engine/DrawList.h"
#include "engine/Mat4.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace {

using lx::Mat4;
using lx::Rect;
using lx::Vec2;
using lx::Vertex;

// The corners of `rect` as the list holds them after DrawContext::drawRect.
std::vector<Vertex> drawnCorners(const Mat4& transform, const Rect& rect) {
    lx::DrawList list(lx::FrameInfo{lx::Size(1024, 768), lx::Size(1024, 768)});
    lx::DrawContext context(list, list.frame().winSize);
    context.drawRect(nullptr, transform, rect, 0.0f, 0.0f, 1.0f, 1.0f, lx::Color4B(10, 20, 30, 40));
    const auto corners = list.vertices(list.commands().at(0));
    return {corners.begin(), corners.end()};
}

// Screenshots stay byte for byte the same only if every corner lands on the very float that
// Mat4::transformPoint gives: the plane's shortcut must not round differently.
TEST(DrawList, QuadCornersInThePlaneAreExactlyWhereTheTransformPutsThem) {
    const Mat4 turned = Mat4::translation(311.7f, -20.3f, 0.0f) * Mat4::rotationZ(0.7371f);
    const struct {
        const char* name;
        Mat4 transform;
    } cases[] = {
        {"identity", Mat4::IDENTITY},
        {"moved", Mat4::translation(12.34f, 567.89f, 0.0f)},
        {"scaled and flipped", Mat4::scaling(-1.37f, 0.61f, 1.0f) * Mat4::translation(-3.1f, 9.7f, 0.0f)},
        {"turned", turned},
        {"turned, scaled, about an anchor",
         turned * Mat4::scaling(0.333f, 2.71f, 1.0f) * Mat4::translation(-48.5f, -0.125f, 0.0f)},
    };
    const Rect rects[] = {Rect(0, 0, 1, 1), Rect(-17.25f, 3.3f, 155.1f, 0.07f), Rect(1e-3f, -1e4f, 3e4f, 2.5f)};
    for (const auto& c : cases) {
        for (const Rect& rect : rects) {
            SCOPED_TRACE(c.name);
            const Vec2 expected[4] = {c.transform.transformPoint(Vec2(rect.getMinX(), rect.getMinY())),
                                      c.transform.transformPoint(Vec2(rect.getMaxX(), rect.getMinY())),
                                      c.transform.transformPoint(Vec2(rect.getMaxX(), rect.getMaxY())),
                                      c.transform.transformPoint(Vec2(rect.getMinX(), rect.getMaxY()))};
            const std::vector<Vertex> corners = drawnCorners(c.transform, rect);
            ASSERT_EQ(corners.size(), 4u);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(corners[i].x, expected[i].x) << "corner " << i;
                EXPECT_EQ(corners[i].y, expected[i].y) << "corner " << i;
                EXPECT_EQ(corners[i].w, 1.0f);
                EXPECT_EQ(corners[i].color, lx::Color4B(10, 20, 30, 40));
            }
        }
    }
}

TEST(DrawList, TiltedQuadIsDrawnInPerspective) {
    const Mat4 tilted = Mat4::translation(512, 384, 0) * Mat4::rotationX(0.5f);
    const std::vector<Vertex> corners = drawnCorners(tilted, Rect(-100, -100, 200, 200));
    ASSERT_EQ(corners.size(), 4u);
    // The top edge leans towards the viewer: it is drawn nearer (w below 1) and wider.
    EXPECT_LT(corners[2].w, 1.0f);
    EXPECT_GT(corners[0].w, 1.0f);
    EXPECT_GT(corners[2].x - corners[3].x, corners[1].x - corners[0].x);
}

lx::DrawList threeQuads(float secondX, lx::Texture2D* picture = nullptr) {
    lx::DrawList list(lx::FrameInfo{lx::Size(100, 100), lx::Size(100, 100)});
    for (const float x : {0.0f, secondX, 50.0f}) {
        Vertex v[4];
        v[0].x = v[3].x = x;
        v[1].x = v[2].x = x + 10.0f;
        v[2].y = v[3].y = 10.0f;
        list.addQuad(picture, v);
    }
    return list;
}

TEST(DrawList, ListsCompareByWhatEachCommandDraws) {
    const lx::DrawList shown = threeQuads(20.0f);
    const lx::DrawList moved = threeQuads(21.0f);
    EXPECT_TRUE(shown.drawsAsDoes(threeQuads(20.0f)));
    EXPECT_FALSE(shown.drawsAsDoes(moved));
    // Only the moved quad differs from its counterpart.
    EXPECT_TRUE(shown.sameDrawing(0, moved, 0));
    EXPECT_FALSE(shown.sameDrawing(1, moved, 1));
    EXPECT_TRUE(shown.sameDrawing(2, moved, 2));
    // A command compares with one in another place (the lists matched from the back).
    lx::DrawList longer = threeQuads(20.0f);
    Vertex extra[4];
    longer.addQuad(nullptr, extra);
    EXPECT_FALSE(shown.drawsAsDoes(longer));
    EXPECT_TRUE(longer.sameDrawing(2, shown, 2));
    EXPECT_FALSE(longer.sameDrawing(3, shown, 2));

    // The same place with another picture, or the same picture changed since, draws otherwise.
    const uint8_t white[4] = {255, 255, 255, 255};
    const lx::RefPtr<lx::Texture2D> picture = lx::Texture2D::createWithData(white, 1, 1);
    const lx::DrawList pictured = threeQuads(20.0f, picture.get());
    EXPECT_FALSE(shown.drawsAsDoes(pictured));
    EXPECT_TRUE(pictured.drawsAsDoes(threeQuads(20.0f, picture.get())));
    picture->mutablePixels();
    EXPECT_FALSE(pictured.drawsAsDoes(threeQuads(20.0f, picture.get())));
}

TEST(DrawList, RestartedListHoldsOnlyTheNewFrame) {
    lx::DrawList list = threeQuads(20.0f);
    list.restart(list.frame());
    Vertex v[4];
    v[1].x = v[2].x = 5.0f;
    v[2].y = v[3].y = 5.0f;
    list.addQuad(nullptr, v);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].firstVertex, 0u);
    EXPECT_EQ(list.vertices(list.commands()[0]).size(), 4u);
    EXPECT_EQ(list.commands()[0].extent.size.width, 5.0f);
}

}  // namespace
