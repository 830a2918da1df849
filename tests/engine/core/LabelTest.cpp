/*
 * Checks how a label measures, wraps, shrinks and redraws its text, using a real font under a
 * headless harness. Each test sets up the harness with the font assets before creating labels,
 * then changes a property and reads back sizes, line counts or the texture. Sizes are mostly
 * compared with each other or with loose bounds, so the tests do not depend on exact glyph
 * measurements.
 */
#include "engine/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TestHarness.h"

namespace {

// Every harness here is built from these options, so the font files can be found when a label
// measures its text.
lx::TestHarness::Options fonts() {
    return lx::TestHarness::Options().assets(std::string(LUMARIX_TEST_SOURCE_DIR) + "assets-src/", {"fonts"});
}

constexpr const char* kFont = "NotoSans-Bold-LatinCyrillic.ttf";

TEST(Label, SizeComesFromTheTextAndFollowsChangesLazily) {
    lx::TestHarness h(fonts());
    auto* label = lx::Label::createWithTTF("Hello", kFont, 40);
    ASSERT_NE(label, nullptr);
    lx::Size small = label->getContentSize();
    EXPECT_GT(small.width, 40);
    EXPECT_GT(small.height, 30);
    label->setString("Hello, world");
    EXPECT_GT(label->getContentSize().width, small.width);
    label->setFontSize(80);
    // Doubling the font size should about double the height; 1.5 leaves room for rounding.
    EXPECT_GT(label->getContentSize().height, small.height * 1.5f);
    // The bitmap is made again only after a change.
    lx::RefPtr<lx::Texture2D> bitmap = label->getTexture();  // held, so a new one cannot reuse its address
    // The same text as before counts as no change, so the texture must be the very same object.
    label->setString("Hello, world");
    EXPECT_EQ(label->getTexture(), bitmap.get());
    label->setTextColor(lx::Color4B(255, 0, 0, 255));
    EXPECT_NE(label->getTexture(), bitmap.get());
    EXPECT_TRUE(h.logLines().empty());
}

TEST(Label, BoxWrapsAndEffectsWiden) {
    lx::TestHarness h(fonts());
    auto* oneLine = lx::Label::createWithTTF("one two three four five six", kFont, 30);
    // A height of 0 leaves the box open downwards: the text wraps at 200 and the label grows with
    // its lines.
    auto* wrapped = lx::Label::createWithTTF("one two three four five six", kFont, 30, lx::Size(200, 0),
                                             lx::TextHAlignment::CENTER);
    EXPECT_EQ(oneLine->getLineCount(), 1);
    EXPECT_GT(wrapped->getLineCount(), 1);
    EXPECT_LE(wrapped->getContentSize().width, 200.5f);
    EXPECT_GT(wrapped->getContentSize().height, oneLine->getContentSize().height);

    auto* plain = lx::Label::createWithTTF("Abc", kFont, 30);
    auto* outlined = lx::Label::createWithTTF("Abc", kFont, 30);
    outlined->enableOutline(lx::Color4B::BLACK, 3);
    EXPECT_GT(outlined->getContentSize().width, plain->getContentSize().width);
}

TEST(Label, ATextLongerThanItsPlaceShrinksInsteadOfBeingCut) {
    lx::TestHarness h(fonts());
    struct Case {
        const char* what;
        const char* text;
        lx::Size box;
        float maxWidth;
        bool shrinks;
    };
    // A zero in the box or in the maximum width means no limit. Each case sets one or the other,
    // and the first two have room enough to stay at full size.
    const Case cases[] = {
        {"fits its box", "Best", {300, 80}, 0, false},
        {"fits its maximum width", "Best", {0, 0}, 300, false},
        {"a word wider than its box", "Zwischenablage", {150, 80}, 0, true},
        {"more lines than its box holds", "one two three four five six seven", {200, 60}, 0, true},
        {"a line wider than its maximum width", "Your best time", {0, 0}, 150, true},
    };
    for (const Case& c : cases) {
        auto* label =
            lx::Label::createWithTTF(c.text, kFont, 40, c.box, lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
        label->enableOutline(lx::Color4B::BLACK, 6);
        label->setMaxWidth(c.maxWidth);
        EXPECT_FALSE(label->isTextCut()) << c.what;
        EXPECT_EQ(label->getDrawnFontSize() < 40.0f, c.shrinks) << c.what;
        // The size asked for stays 40 even when the text is drawn smaller.
        EXPECT_FLOAT_EQ(label->getFontSize(), 40.0f) << c.what;
        const float room = c.maxWidth > 0 ? c.maxWidth : c.box.width;
        EXPECT_LE(label->getTextSize().width, room + 0.5f) << c.what;
        // The outline of 6 adds to both edges of the content size, so a box 80 high gives 92. The
        // text size is held against the box without it.
        if (c.box.height > 0) {
            // The box keeps its size whatever the text does inside it.
            EXPECT_FLOAT_EQ(label->getContentSize().height, c.box.height + 12.0f) << c.what;
            EXPECT_LE(label->getTextSize().height, c.box.height + 0.5f) << c.what;
        }
    }
}

TEST(Label, ATextThatCannotFitShrinksOnlySoFarAndSaysItIsCut) {
    lx::TestHarness h(fonts());
    auto* label = lx::Label::createWithTTF("Unbreakablewordthatgoesonandon", kFont, 40, lx::Size(60, 40));
    EXPECT_TRUE(label->isTextCut());
    EXPECT_NEAR(label->getDrawnFontSize(), 40.0f * lx::Label::kSmallestShare, 40.0f * 0.03f);
    // Taking the box away brings the full size back, so shrinking leaves no lasting mark.
    label->setDimensions(0, 0);
    EXPECT_FALSE(label->isTextCut());
    EXPECT_FLOAT_EQ(label->getDrawnFontSize(), 40.0f);
}

TEST(Label, SameLayoutAtBothScales) {
    // Kept outside the blocks below, which end each harness before the next one begins, so two
    // scales never exist together.
    lx::Size hdr, hd;
    {
        lx::TestHarness h(fonts());
        hdr = lx::Label::createWithTTF("Level 12", kFont, 48)->getContentSize();
    }
    {
        lx::TestHarness h(fonts().scale(0.5f));
        auto* label = lx::Label::createWithTTF("Level 12", kFont, 48);
        hd = label->getContentSize();
        // At half scale the texture has half as many pixels as the label has units, rounded to the
        // nearest whole pixel.
        EXPECT_EQ(label->getTexture()->getPixelsWide(), static_cast<int>(std::lround(hd.width * 0.5f)));
    }
    // One pixel covers two units at half scale, so rounding may shift the size a little.
    EXPECT_NEAR(hd.width, hdr.width, 4.0f);
    EXPECT_NEAR(hd.height, hdr.height, 4.0f);
}

TEST(Label, MissingFontLogsOnceAndDrawsNothing) {
    lx::TestHarness h(fonts());
    auto* scene = lx::Scene::create();
    auto* label = lx::Label::createWithTTF("text", "nofont.ttf", 30);
    // A missing font still yields a usable label, only an empty one.
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    h.runScene(scene);
    EXPECT_EQ(label->getContentSize(), lx::Size::ZERO);
    // The label has been drawn and measured by now, so comparing the whole log shows that the font
    // was reported just once.
    EXPECT_EQ(h.logLines(), (std::vector<std::string>{"Label: font not found: nofont.ttf"}));
    EXPECT_TRUE(h.renderer().screenQuads().empty());
}

}  // namespace
