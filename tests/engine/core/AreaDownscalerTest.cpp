/*
 * Checks the shrinking of RGBA pictures by area averaging, where source rows go in a few at a time
 * and finished rows come out in bands. The tests go through shrink(), which feeds a small picture
 * to the scaler, joins the bands handed to its callback and returns them as a Shrunk. The pictures
 * are small enough for the expected pixels to be worked out by hand.
 */
#include "engine/AreaDownscaler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Pixel = std::array<int, 4>;

// The joined output: rgba holds four bytes a pixel, row after row without padding, and bandStarts
// the first output row of each band in order of arrival. at() does not check its arguments, so x
// must be below width and y below the number of rows.
struct Shrunk {
    int width = 0;
    std::vector<uint8_t> rgba;
    std::vector<int> bandStarts;
    Pixel at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Shrinks the picture, feeding it rowsAtOnce source rows at a time, with output bands of bandRows.
Shrunk shrink(const std::vector<Pixel>& source, int sourceWidth, int width, int height, int rowsAtOnce = 1,
              int bandRows = 2) {
    const int sourceHeight = static_cast<int>(source.size()) / sourceWidth;
    std::vector<uint8_t> bytes;
    for (const Pixel& p : source) {
        // Each int is narrowed to one byte here, so channel values must lie within 0 to 255.
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    Shrunk out;
    lx::AreaDownscaler scaler(
        sourceWidth, sourceHeight, width, height,
        [&](int first, int count, const uint8_t* rgba) {
            // Holds only if the band begins where the last one stopped, without a gap or an
            // overlap. At width 4, a band that starts at row 2 must find 2 * 4 * 4 = 32 bytes
            // collected.
            EXPECT_EQ(first * out.width * 4, static_cast<int>(out.rgba.size())) << "bands come in order";
            out.bandStarts.push_back(first);
            out.rgba.insert(out.rgba.end(), rgba,
                            rgba + static_cast<size_t>(count) * static_cast<size_t>(out.width) * 4);
        },
        bandRows);
    // Taken from the scaler, not from the argument, because the scaler may settle on a smaller
    // width than requested. It has to be set before the first addRows, since the callback uses it.
    out.width = scaler.width();
    for (int row = 0; row < sourceHeight; row += rowsAtOnce) {
        // The last batch may be shorter: nine rows fed by four go in as 4, 4 and 1.
        const int count = std::min(rowsAtOnce, sourceHeight - row);
        scaler.addRows(bytes.data() + static_cast<size_t>(row) * static_cast<size_t>(sourceWidth) * 4, count);
    }
    scaler.finish();
    EXPECT_EQ(out.rgba.size(), static_cast<size_t>(scaler.width()) * static_cast<size_t>(scaler.height()) * 4);
    return out;
}

TEST(AreaDownscaler, EachPixelIsTheMeanOfTheAreaItCovers) {
    const Pixel red{255, 0, 0, 255};
    const Pixel blue{0, 0, 255, 255};
    const Pixel clearGreen{0, 255, 0, 0};
    const Pixel halfWhite{255, 255, 255, 128};
    struct Case {
        const char* what;
        std::vector<Pixel> source;  // 2 x 2, shrunk to one pixel
        Pixel expected;
    };
    // Means are rounded to the nearest: (255 + 0) / 2 = 127.5 gives 128. In the weighted case red
    // has alpha 255 and white 128, so green is 255 * 128 / 383, about 85, and alpha is 383 / 2,
    // rounded to 192. With a total alpha of zero there are no weights, and the plain colour is
    // expected.
    const Case cases[] = {
        {"opaque colours average", {red, blue, red, blue}, {128, 0, 128, 255}},
        {"a transparent pixel lends no colour", {red, clearGreen, red, clearGreen}, {255, 0, 0, 128}},
        {"colour is weighted by alpha", {red, halfWhite, red, halfWhite}, {255, 85, 85, 192}},
        {"a wholly transparent area keeps its colour",
         {clearGreen, clearGreen, clearGreen, clearGreen},
         {0, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shrink(c.source, 2, 1, 1).at(0, 0), c.expected) << c.what;
    }
}

TEST(AreaDownscaler, UnevenRatiosShareThePixelsOnTheirEdges) {
    // Five columns into three: each output column covers 5/3 of a source column.
    const Pixel black{0, 0, 0, 255};
    const Pixel white{255, 255, 255, 255};
    const std::vector<Pixel> stripes = {white, black, black, black, white};
    const Shrunk out = shrink(stripes, 5, 3, 1);
    EXPECT_EQ(out.at(0, 0), (Pixel{153, 153, 153, 255}));  // 1 white + 2/3 black, over 5/3
    EXPECT_EQ(out.at(1, 0), (Pixel{0, 0, 0, 255}));        // black only
    EXPECT_EQ(out.at(2, 0), (Pixel{153, 153, 153, 255}));

    // A flat picture stays flat at any ratio, whatever its size.
    const Pixel flat{40, 80, 120, 200};
    // None of these sides divides evenly by 5 or by 3, so pixels are split in both directions.
    for (int side : {7, 13, 64}) {
        const Shrunk small = shrink(std::vector<Pixel>(static_cast<size_t>(side * side), flat), side, 5, 3);
        for (size_t i = 0; i < small.rgba.size(); i += 4) {
            EXPECT_EQ(small.at(static_cast<int>(i / 4 % 5), static_cast<int>(i / 4 / 5)), flat) << side;
        }
    }
}

TEST(AreaDownscaler, RowsFedInAnyBandsGiveTheSamePicture) {
    std::vector<Pixel> picture;
    for (int i = 0; i < 11 * 9; ++i) {
        // Alpha runs from 64 to 162 here, so each pixel has some weight and a different one from
        // its neighbours.
        picture.push_back({i * 7 % 256, i * 13 % 256, i * 29 % 256, 64 + i % 192});
    }
    // All nine rows go in at once and the band is as high as the output, which gives the single
    // band to compare with. With bands of two, the five output rows arrive as 2, 2 and 1.
    const Shrunk whole = shrink(picture, 11, 4, 5, 9, 5);
    EXPECT_EQ(whole.bandStarts, (std::vector<int>{0}));
    for (int rowsAtOnce : {1, 2, 4}) {
        const Shrunk banded = shrink(picture, 11, 4, 5, rowsAtOnce, 2);
        EXPECT_EQ(banded.rgba, whole.rgba) << rowsAtOnce;
        EXPECT_EQ(banded.bandStarts, (std::vector<int>{0, 2, 4})) << rowsAtOnce;
    }
    // It never enlarges: a larger output is the source itself.
    EXPECT_EQ(shrink(picture, 11, 20, 20).rgba.size(), picture.size() * 4);
}

}  // namespace
