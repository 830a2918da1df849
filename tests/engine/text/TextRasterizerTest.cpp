#include "engine/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lx {
namespace {

const std::string kLatin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
const std::string kArabic = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
const std::string kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

TextStyle styleWith(const std::string& font, float size) {
    TextStyle style;
    style.fontPath = font;
    style.fontSize = size;
    return style;
}

uint8_t alphaAt(const TextImage& image, int x, int y) {
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

// Horizontal extent [first, last] of the columns holding any ink, or {-1, -1}.
std::pair<int, int> inkColumns(const TextImage& image, int fromRow = 0, int toRow = -1) {
    if (toRow < 0) {
        toRow = image.height;
    }
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width; ++x) {
        for (int y = fromRow; y < toRow; ++y) {
            if (alphaAt(image, x, y) > 64) {
                if (first < 0) {
                    first = x;
                }
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

bool columnIsEmpty(const TextImage& image, int x) {
    for (int y = 0; y < image.height; ++y) {
        if (alphaAt(image, x, y) > 64) {
            return false;
        }
    }
    return true;
}

// Rows holding ink, grouped into bands separated by empty rows: one band per line of text.
int inkBands(const TextImage& image) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height; ++y) {
        bool ink = false;
        for (int x = 0; x < image.width && !ink; ++x) {
            ink = alphaAt(image, x, y) > 64;
        }
        bands += ink && !inBand;
        inBand = ink;
    }
    return bands;
}

TEST(TextRasterizer, MeasuresWithTheFontsMetricsAndGrowsWithSize) {
    const TextImage small = TextRasterizer::rasterize("Lumarix", styleWith(kLatin, 20));
    const TextImage large = TextRasterizer::rasterize("Lumarix", styleWith(kLatin, 40));
    ASSERT_TRUE(small.ok);
    ASSERT_TRUE(large.ok);
    EXPECT_GT(large.contentWidth, 1.8f * small.contentWidth);
    EXPECT_NEAR(large.contentHeight, 2.0f * small.contentHeight, 2.0f);
    // Noto Sans: ascender + descender is about 1.36 em.
    EXPECT_NEAR(large.contentHeight, 40 * 1.36f, 2.0f);
    EXPECT_EQ(static_cast<size_t>(large.width) * large.height * 4, large.rgba.size());
    EXPECT_NE(inkColumns(large).first, -1);

    TextStyle dense = styleWith(kLatin, 20);
    dense.pixelsPerPoint = 2.0f;
    const TextImage doubled = TextRasterizer::rasterize("Lumarix", dense);
    EXPECT_NEAR(doubled.width, large.width, 1);
    EXPECT_NEAR(doubled.contentWidth, small.contentWidth, 1.0f);
}

TEST(TextRasterizer, WrapsInTheBoxAndHonoursNewlines) {
    TextStyle style = styleWith(kLatin, 24);
    style.boxWidth = 150;
    const TextImage wrapped = TextRasterizer::rasterize("the brown fox talks to the old dog", style);
    EXPECT_EQ(wrapped.width, 150);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_EQ(inkBands(wrapped), wrapped.lineCount);

    const TextImage broken = TextRasterizer::rasterize("one\ntwo\n\nfour", styleWith(kLatin, 24));
    EXPECT_EQ(broken.lineCount, 4);
    EXPECT_EQ(inkBands(broken), 3);
}

TEST(TextRasterizer, AlignsInsideTheBox) {
    TextStyle style = styleWith(kLatin, 24);
    style.boxWidth = 400;
    style.boxHeight = 200;
    struct Case {
        TextHAlign h;
        TextVAlign v;
    };
    std::vector<std::pair<int, int>> columns;
    std::vector<int> topRows;
    for (Case c : {Case{TextHAlign::Left, TextVAlign::Top}, Case{TextHAlign::Center, TextVAlign::Center},
                   Case{TextHAlign::Right, TextVAlign::Bottom}}) {
        style.hAlign = c.h;
        style.vAlign = c.v;
        const TextImage image = TextRasterizer::rasterize("Mm", style);
        ASSERT_EQ(image.width, 400);
        ASSERT_EQ(image.height, 200);
        columns.push_back(inkColumns(image));
        int top = 0;
        while (top < image.height && inkColumns(image, top, top + 1).first < 0) {
            ++top;
        }
        topRows.push_back(top);
    }
    EXPECT_LT(columns[0].first, 5);
    EXPECT_NEAR((columns[1].first + columns[1].second) / 2.0, 200, 4);
    EXPECT_GT(columns[2].second, 394);
    EXPECT_LT(topRows[0], 20);
    EXPECT_NEAR(topRows[1], 100 - 12, 12);
    EXPECT_GT(topRows[2], 160);
}

TEST(TextRasterizer, JoinsArabicLetters) {
    // The same four letters joined into a word and kept apart by spaces: joined forms are narrower.
    const TextImage joined = TextRasterizer::rasterize("بيت", styleWith(kArabic, 40));
    const TextImage apart = TextRasterizer::rasterize("ب ي ت", styleWith(kArabic, 40));
    const TextImage space = TextRasterizer::rasterize("  ", styleWith(kArabic, 40));
    ASSERT_TRUE(joined.ok);
    EXPECT_LT(joined.contentWidth, apart.contentWidth - space.contentWidth - 10);
}

TEST(TextRasterizer, PutsRightToLeftTextInVisualOrder) {
    // Arabic inside Latin: the paragraph runs left to right, so "abc" is at the left edge and the
    // Arabic word in the middle; with Arabic first the paragraph is right to left and "abc" ends up
    // at the far left again only as the last word read.
    const TextImage ltr = TextRasterizer::rasterize("abc سلام", styleWith(kArabic, 40));
    const TextImage rtl = TextRasterizer::rasterize("سلام abc", styleWith(kArabic, 40));
    const TextImage latin = TextRasterizer::rasterize("abc", styleWith(kArabic, 40));
    ASSERT_TRUE(ltr.ok && rtl.ok && latin.ok);
    EXPECT_EQ(ltr.width, rtl.width);
    // Compare the left part, as wide as "abc": both start with the Latin word.
    std::vector<uint8_t> leftLtr, leftRtl, leftLatin;
    for (int y = 0; y < latin.height; ++y) {
        for (int x = 0; x < latin.width; ++x) {
            leftLtr.push_back(alphaAt(ltr, x, y));
            leftRtl.push_back(alphaAt(rtl, x, y));
            leftLatin.push_back(alphaAt(latin, x, y));
        }
    }
    EXPECT_EQ(leftLtr, leftLatin);
    EXPECT_EQ(leftRtl, leftLatin);

    // Two Arabic words: the first read sits at the right, so the short second word and the
    // space after the first are in the left half.
    const TextImage pair = TextRasterizer::rasterize("سلام ب", styleWith(kArabic, 40));
    const auto ink = inkColumns(pair);
    int gapStart = -1;
    int bestGap = 0;
    for (int x = ink.first, run = 0; x <= ink.second; ++x) {
        run = columnIsEmpty(pair, x) ? run + 1 : 0;
        if (run > bestGap) {
            bestGap = run;
            gapStart = x - run + 1;
        }
    }
    ASSERT_GT(bestGap, 3);
    EXPECT_LT(gapStart, pair.width / 2);
}

TEST(TextRasterizer, WrapsJapaneseBetweenCharacters) {
    TextStyle style = styleWith(kCjk, 32);
    style.language = "ja";
    const TextImage one = TextRasterizer::rasterize("日", style);
    ASSERT_TRUE(one.ok);
    style.boxWidth = one.contentWidth * 3.5f;
    const TextImage wrapped = TextRasterizer::rasterize("日本語の文章です", style);
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_EQ(inkBands(wrapped), 3);
}

TEST(TextRasterizer, OutlineAndShadowEnlargeTheBitmapAndDrawUnderTheFill) {
    TextStyle plain = styleWith(kLatin, 40);
    plain.color = {255, 255, 255, 255};
    const TextImage base = TextRasterizer::rasterize("O", plain);

    TextStyle outlined = plain;
    outlined.outlineWidth = 3;
    outlined.outlineColor = {255, 0, 0, 255};
    const TextImage withOutline = TextRasterizer::rasterize("O", outlined);
    EXPECT_EQ(withOutline.width, base.width + 6);
    EXPECT_EQ(withOutline.height, base.height + 6);
    EXPECT_FLOAT_EQ(withOutline.paddingX, 3.0f);
    // Along the middle row: red outline, then white fill, inside the letter's ring.
    const int row = withOutline.height / 2;
    int x = 0;
    while (x < withOutline.width && alphaAt(withOutline, x, row) < 200) {
        ++x;
    }
    ASSERT_LT(x, withOutline.width);
    const uint8_t* edge = &withOutline.rgba[(static_cast<size_t>(row) * withOutline.width + x) * 4];
    EXPECT_GT(edge[0], 200);
    EXPECT_LT(edge[1], 60);
    bool whiteInside = false;
    for (int k = x; k < x + 12 && k < withOutline.width; ++k) {
        const uint8_t* p = &withOutline.rgba[(static_cast<size_t>(row) * withOutline.width + k) * 4];
        whiteInside |= p[0] > 240 && p[1] > 240 && p[3] > 240;
    }
    EXPECT_TRUE(whiteInside);

    TextStyle shadowed = plain;
    shadowed.shadow = true;
    shadowed.shadowOffsetX = 4;
    shadowed.shadowOffsetY = -4;
    shadowed.shadowBlur = 3;
    const TextImage withShadow = TextRasterizer::rasterize("O", shadowed);
    EXPECT_EQ(withShadow.width, base.width + 2 * (4 + 3));
    // The shadow falls right and down (y up): the ink reaches further right than the letter alone.
    const auto shadowInk = inkColumns(withShadow);
    EXPECT_GT(shadowInk.second - shadowInk.first, inkColumns(base).second - inkColumns(base).first + 2);
}

// The pixels that are not the white fill and that no edge of the image reaches through other
// such pixels: the letters' holes.
std::vector<bool> enclosedByFill(const TextImage& image) {
    const auto fill = [&](size_t at) { return image.rgba[at * 4 + 3] == 255 && image.rgba[at * 4] > 250; };
    std::vector<bool> reached(static_cast<size_t>(image.width) * image.height, false);
    std::vector<size_t> stack;
    const auto reach = [&](int x, int y) {
        const size_t at = static_cast<size_t>(y) * image.width + x;
        if (x >= 0 && y >= 0 && x < image.width && y < image.height && !reached[at] && !fill(at)) {
            reached[at] = true;
            stack.push_back(at);
        }
    };
    for (int x = 0; x < image.width; ++x) {
        reach(x, 0);
        reach(x, image.height - 1);
    }
    for (int y = 0; y < image.height; ++y) {
        reach(0, y);
        reach(image.width - 1, y);
    }
    while (!stack.empty()) {
        const int x = static_cast<int>(stack.back() % image.width);
        const int y = static_cast<int>(stack.back() / image.width);
        stack.pop_back();
        reach(x - 1, y);
        reach(x + 1, y);
        reach(x, y - 1);
        reach(x, y + 1);
    }
    std::vector<bool> enclosed(reached.size());
    for (size_t i = 0; i < reached.size(); ++i) {
        enclosed[i] = !reached[i] && !fill(i);
    }
    return enclosed;
}

TEST(TextRasterizer, WideOutlineIsARoundRimAroundTheWholeText) {
    // The end-of-level praise: a 25-pixel outline on a bold font, where a stroker's borders fold
    // over themselves at tight curves and leave dents and blobs. The letters' holes (P, e) are
    // left clear: grown into them the outline would close them and make the word a dark plate.
    TextStyle style = styleWith(kLatin, 90);
    style.fontPath = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    style.color = {255, 255, 255, 255};
    style.outlineColor = {0, 0, 0, 255};
    style.outlineWidth = 25;
    const TextImage image = TextRasterizer::rasterize("Perfect!", style);
    ASSERT_TRUE(image.ok);
    const auto red = [&](int x, int y) { return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
    const std::vector<bool> holes = enclosedByFill(image);
    int clearInHoles = 0;
    int outlineInHoles = 0;
    for (size_t i = 0; i < holes.size(); ++i) {
        clearInHoles += holes[i] && image.rgba[i * 4 + 3] == 0;
        outlineInHoles += holes[i] && image.rgba[i * 4 + 3] > 128 && image.rgba[i * 4] < 128;
    }
    EXPECT_GT(clearInHoles, 0);
    EXPECT_EQ(outlineInHoles, 0);
    constexpr int kInside = 23;  // a pixel and a half short of the radius: always fully covered
    constexpr int kOutside = 27;
    int gaps = 0;
    int strays = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Distance to the nearest fill pixel, searched within the outside bound.
            int nearest = kOutside * kOutside + 1;
            for (int dy = -kOutside; dy <= kOutside; dy += 1) {
                for (int dx = -kOutside; dx <= kOutside; dx += 1) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (dx * dx + dy * dy < nearest && sx >= 0 && sy >= 0 && sx < image.width && sy < image.height &&
                        alphaAt(image, sx, sy) == 255 && red(sx, sy) > 250) {
                        nearest = dx * dx + dy * dy;
                    }
                }
            }
            const bool hole = holes[static_cast<size_t>(y) * image.width + x];
            gaps += nearest <= kInside * kInside && alphaAt(image, x, y) < 250 && !hole;
            strays += nearest > kOutside * kOutside && alphaAt(image, x, y) > 0;
        }
        y += 2;  // every third row is plenty and keeps the test quick
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(strays, 0);
}

TEST(TextRasterizer, MissingFontIsLoggedOnceAndMeasuresEmpty) {
    std::vector<std::string> lines;
    TextRasterizer::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const TextImage first = TextRasterizer::rasterize("hello", styleWith("/no/such/font.ttf", 20));
    const TextImage second = TextRasterizer::rasterize("again", styleWith("/no/such/font.ttf", 30));
    TextRasterizer::setLogSink(nullptr);
    EXPECT_FALSE(first.ok);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(first.width, 0);
    EXPECT_EQ(first.contentWidth, 0.0f);
    EXPECT_TRUE(first.rgba.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "TextRasterizer: font not found: /no/such/font.ttf");
}

// Nothing at a font's name may hold the text up or be read whole: a folder, a pipe with no
// writer, an endless device and a sparse gigabyte are refused at once, each with one line.
TEST(TextRasterizer, AFontThatIsNoRegularFileOfBoundedSizeIsRefusedAtOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("lumarix-fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder.ttf");
    ASSERT_EQ(::mkfifo((dir / "pipe.ttf").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zeros.ttf");
    { std::ofstream made(dir / "huge.ttf"); }
    fs::resize_file(dir / "huge.ttf", 1ull << 30);
    { std::ofstream made(dir / "blank.ttf"); }
    fs::resize_file(dir / "blank.ttf", 1u << 20);
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"folder.ttf", "(not a regular file)"},
        {"pipe.ttf", "(not a regular file)"},
        {"zeros.ttf", "(not a regular file)"},
        {"huge.ttf", "(1073741824 bytes, more than a font has)"},
        {"blank.ttf", ""},  // within the cap, but no font: FreeType says so
    };
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        std::vector<std::string> lines;
        TextRasterizer::setLogSink([&](const std::string& line) { lines.push_back(line); });
        const TextImage image = TextRasterizer::rasterize("hello", styleWith(path, 20));
        TextRasterizer::rasterize("again", styleWith(path, 30));
        TextRasterizer::setLogSink(nullptr);
        EXPECT_FALSE(image.ok) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], "TextRasterizer: cannot read font: " + path + (*c.says ? " " : "") + c.says);
    }
    fs::remove_all(dir);
}

TEST(TextRasterizer, RunawayTextIsCutToATextureSize) {
    std::vector<std::string> lines;
    TextRasterizer::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const TextImage huge = TextRasterizer::rasterize(std::string(400, 'W'), styleWith(kLatin, 200));
    TextRasterizer::setLogSink(nullptr);
    EXPECT_TRUE(huge.ok);
    EXPECT_EQ(huge.width, 8192);
    EXPECT_EQ(huge.rgba.size(), static_cast<size_t>(huge.width) * huge.height * 4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("TextRasterizer: text of "), std::string::npos);
}

TEST(TextRasterizer, EmptyAndMalformedTextDoNotFail) {
    const TextImage empty = TextRasterizer::rasterize("", styleWith(kLatin, 20));
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.contentWidth, 0.0f);
    const TextImage broken = TextRasterizer::rasterize("a\xff\xc3", styleWith(kLatin, 20));
    EXPECT_TRUE(broken.ok);
    EXPECT_GT(broken.width, 0);
}

}  // namespace
}  // namespace lx
