#include "engine/Image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace {

TEST(Image, PngRoundTripKeepsStraightAlphaAndRowOrder) {
    lx::Image image(3, 2);
    // The 24 bytes run from 0 to 230 in tens, all different, so a swapped channel or row would
    // show. Colours multiplied by their alpha would differ too.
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
    // Byte 12 of the original starts its second row (3 pixels of 4 bytes) and holds 120; in the
    // flipped picture that row comes first.
    EXPECT_EQ(back.getData()[0], image.getData()[std::size_t{3} * 4]);  // the last row came first
}

TEST(Image, DamagedDataFailsWithOneLine) {
    lx::Image image(4, 4);
    std::vector<uint8_t> png = image.encodePng();
    // Nothing at all, too few bytes for a PNG signature, and a proper beginning that stops
    // halfway.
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
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(log.lines()[0].rfind("Image: ", 0), 0u);
    }
}

// The CRC-32 that PNG chunks carry, worked out bit by bit. An edited header needs a new one, or it
// could be refused for its checksum before its size is looked at.
uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A small picture's PNG with the header claiming another size (its checksum made right again),
// as a tiny hostile file claiming an enormous picture would.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = lx::Image(4, 4).encodePng();
    // Writes the number with its highest byte first, as PNG stores it: 4097 becomes 00 00 10 01.
    auto put = [&png](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
        }
    };
    // The signature takes 8 bytes, the chunk's length 4 and its type 4, so the width is at 16 and
    // the height at 20. The 13 data bytes end at 29, where the checksum sits.
    put(16, width);
    put(20, height);
    // Must come last, as it covers the width and height just written.
    put(29, crc32(png.data() + 12, 17));  // the IHDR chunk's type and data
    return png;
}

TEST(Image, APictureBeyondThePixelBudgetIsRefusedBeforeDecoding) {
    // The limit itself is allowed: 4096 x 4096 is exactly 16777216 pixels and passes, while 4097 x
    // 4096 is 16781312 and does not.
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

// The size from the header alone, as a sheet is registered before its pixels are read; the
// pixels then come on the first draw, and a file damaged meanwhile draws blank with one line.
TEST(Image, SizeFromTheHeaderAndPixelsOnFirstUse) {
    const std::string path = ::testing::TempDir() + "lumarix_header.png";
    auto write = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const std::vector<uint8_t> png = lx::Image(7, 5).encodePng();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
    };
    std::vector<uint8_t> tooLarge = png;
    tooLarge[16] = 0x7f;  // a width of over two thousand million pixels
    const Case cases[] = {
        {"a PNG", png, true},
        {"its header alone", std::vector<uint8_t>(png.begin(), png.begin() + 24), true},
        {"cut inside the header", std::vector<uint8_t>(png.begin(), png.begin() + 20), false},
        {"not a PNG", std::vector<uint8_t>(32, 'x'), false},
        {"beyond the pixel budget", tooLarge, false},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        int width = 0;
        int height = 0;
        EXPECT_EQ(lx::Image::readPngSize(path, width, height), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(width, 7) << c.what;
            EXPECT_EQ(height, 5) << c.what;
        }
    }
    int unused = 0;
    EXPECT_FALSE(lx::Image::readPngSize(path + ".missing", unused, unused));
    // Neither waits on a pipe nor reads a device: the header comes from a regular file only.
    const std::string pipe = path + ".pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& special : {pipe, std::string("/dev/zero"), ::testing::TempDir()}) {
        EXPECT_FALSE(lx::Image::readPngSize(special, unused, unused)) << special;
    }
    std::filesystem::remove(pipe);

    lx::LogCapture log;
    write(png);
    lx::Texture2D* lazy = lx::TextureCache::getInstance()->addImageLazily(path);
    ASSERT_NE(lazy, nullptr);
    EXPECT_FALSE(lazy->hasPixels());
    EXPECT_TRUE(lazy->ensurePixels());
    EXPECT_EQ(lazy->getPixels().size(), 7u * 5u * 4u);
    lazy->releaseCpuPixels();
    write(std::vector<uint8_t>(png.begin(), png.begin() + 40));  // damaged after it was registered
    EXPECT_FALSE(lazy->ensurePixels());
    EXPECT_FALSE(lazy->ensurePixels());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Texture2D: " + path + " no longer reads as a 7 x 5 picture"));
    lx::TextureCache::getInstance()->removeAllTextures();
}

TEST(Image, RowsReadInBandsAreThePictureReadWhole) {
    lx::Image picture(5, 9);
    for (size_t i = 0; i < picture.data().size(); ++i)
        picture.data()[i] = static_cast<uint8_t>(i * 37);
    const std::vector<uint8_t> png = picture.encodePng();
    // Nine rows in bands of 4 arrive as 4, 4 and 1, and (9 + 4 - 1) / 4 gives those 3 calls. A
    // band of 9 or 100 rows takes a single call.
    for (int bandRows : {1, 4, 9, 100}) {
        std::vector<uint8_t> rows;
        std::vector<int> starts;
        const bool read = lx::Image::readPngRows(
            png.data(), png.size(), bandRows, [](int w, int h) { return w == 5 && h == 9; },
            [&](int first, int count, const uint8_t* rgba) {
                starts.push_back(first);
                rows.insert(rows.end(), rgba, rgba + static_cast<size_t>(count) * 5 * 4);
            });
        ASSERT_TRUE(read) << bandRows;
        EXPECT_EQ(rows, picture.getData()) << bandRows;
        EXPECT_EQ(starts.size(), static_cast<size_t>((9 + bandRows - 1) / bandRows)) << bandRows;
    }
    // A size the caller refuses stops before any row, with no line of its own.
    lx::LogCapture log;
    bool anyRow = false;
    EXPECT_FALSE(lx::Image::readPngRows(
        png.data(), png.size(), 4, [](int, int) { return false; }, [&](int, int, const uint8_t*) { anyRow = true; }));
    EXPECT_FALSE(anyRow);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
