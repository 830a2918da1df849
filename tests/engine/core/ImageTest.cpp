#include "engine/Image.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

TEST(Image, PngRoundTripKeepsStraightAlphaAndRowOrder) {
    lx::Image image(3, 2);
    for (size_t i = 0; i < image.data().size(); ++i)
        image.data()[i] = static_cast<uint8_t>(i * 10);
    std::vector<uint8_t> png = image.encodePng();
    lx::Image back;
    ASSERT_TRUE(back.initWithPngData(png.data(), png.size()));
    EXPECT_EQ(back.getWidth(), 3);
    EXPECT_EQ(back.getHeight(), 2);
    EXPECT_EQ(back.getData(), image.getData());

    std::vector<uint8_t> flipped = image.encodePng(true);
    ASSERT_TRUE(back.initWithPngData(flipped.data(), flipped.size()));
    EXPECT_EQ(back.getData()[0], image.getData()[3 * 4]);  // the last row came first
}

TEST(Image, DamagedDataFailsWithOneLine) {
    lx::Image image(4, 4);
    std::vector<uint8_t> png = image.encodePng();
    std::vector<std::vector<uint8_t>> damaged = {
        {},
        {1, 2, 3},
        std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
    };
    for (const auto& data : damaged) {
        lx::LogCapture log;
        lx::Image out;
        EXPECT_FALSE(out.initWithPngData(data.data(), data.size()));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("Image: ", 0), 0u);
    }
}

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A small picture's PNG with the header claiming another size (its checksum made right again),
// as a tiny hostile file claiming an enormous picture would.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = lx::Image(4, 4).encodePng();
    auto put = [&png](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
        }
    };
    put(16, width);
    put(20, height);
    put(29, crc32(png.data() + 12, 17));  // the IHDR chunk's type and data
    return png;
}

TEST(Image, APictureBeyondThePixelBudgetIsRefusedBeforeDecoding) {
    const struct {
        uint32_t width, height;
        bool overBudget;
    } cases[] = {
        {16384, 16384, true}, {4097, 4096, true}, {16384, 1025, true}, {4096, 4096, false}, {2048, 1953, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> png = pngClaiming(c.width, c.height);
        lx::LogCapture log;
        lx::Image out;
        EXPECT_FALSE(out.initWithPngData(png.data(), png.size())) << c.width << " x " << c.height;
        ASSERT_EQ(log.lines().size(), 1u);
        // Within the budget the picture is decoded, and fails only because its rows are missing.
        EXPECT_EQ(log.contains("larger than the 16777216-pixel budget"), c.overBudget) << log.lines()[0];
        EXPECT_EQ(log.contains("damaged PNG picture"), !c.overBudget) << log.lines()[0];
        EXPECT_FALSE(out.isValid());
    }
}

}  // namespace
