/*
 * Pins down the byte format shared by the writer and the reader, and the two FNV-1a hashes. A
 * buffer is written field by field, compared with literal bytes, then read back in the same order.
 * The other reader tests separate two kinds of failure: a read that runs short uses up the rest of
 * the input, while a failed match leaves the position where it was.
 */
#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/Fnv1a.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

TEST(ByteReader, ReadsBackWhatTheWriterStoredLittleEndian) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.u8(0xFE);
    out.i8(-128);
    out.i8(127);
    out.u16(0xBEEF);
    out.u32(0x01020304u);
    out.i32(INT_MIN);
    out.u64(0x0102030405060708ull);
    out.boolean(true);
    out.boolean(false);
    out.text(std::string("a\0b", 3));  // bytes as they are, a zero among them
    // Low byte first: 0xBEEF becomes EF BE and INT_MIN becomes 00 00 00 80. The text is stored
    // with neither a length nor an end mark, so whoever reads it must already know that it has 3
    // bytes.
    const std::vector<uint8_t> expected = {0xFE, 0x80, 0x7F, 0xEF, 0xBE, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x80,
                                           0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 'a',  0x00, 'b'};
    EXPECT_EQ(bytes, expected);

    ByteReader in(bytes.data(), bytes.size());
    uint8_t u8 = 0;
    int low = 0;
    int high = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    // The two flags start as the opposite of what was stored, so a read that reports success
    // without setting them is noticed.
    bool yes = false;
    bool no = true;
    std::string text;
    // && runs from left to right and stops at the first failure, so the reads follow the order of
    // the writes exactly.
    ASSERT_TRUE(in.u8(u8) && in.i8(low) && in.i8(high) && in.u16(u16) && in.u32(u32) && in.i32(i32) && in.u64(u64) &&
                in.boolean(yes) && in.boolean(no) && in.text(text, 3));
    EXPECT_EQ(u8, 0xFE);
    EXPECT_EQ(low, -128);
    EXPECT_EQ(high, 127);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(i32, INT_MIN);
    EXPECT_EQ(u64, 0x0102030405060708ull);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(text, std::string("a\0b", 3));
    EXPECT_EQ(in.left(), 0u);
}

// A number cut short must not half-fill its target, and a short file must not be read on as if
// the missing bytes had been skipped.
TEST(ByteReader, AReadCutShortLeavesItsTargetAndEndsTheReading) {
    const uint8_t bytes[] = {1, 2, 3};
    ByteReader in(bytes, sizeof bytes);
    uint32_t value = 77;
    EXPECT_FALSE(in.u32(value));
    EXPECT_EQ(value, 77u);
    // The three bytes that were there are given up too. This is why the one-byte read below fails,
    // although a single byte would have fitted before.
    EXPECT_EQ(in.left(), 0u);
    uint8_t small = 9;
    EXPECT_FALSE(in.u8(small));
    EXPECT_EQ(small, 9);
    ByteReader text(bytes, sizeof bytes);
    std::string kept = "kept";
    EXPECT_FALSE(text.text(kept, 4));
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(text.left(), 0u);
}

TEST(ByteReader, MatchReadsTheExpectedBytesOnly) {
    const uint8_t bytes[] = {'L', 'X', 'G', 'M', 5};
    ByteReader in(bytes, sizeof bytes);
    EXPECT_FALSE(in.match("LXGX", 4));
    EXPECT_EQ(in.left(), 5u);
    // The first five bytes agree with the whole buffer and only the sixth lies past its end. A
    // match that is too long must fail without reading on or moving.
    EXPECT_FALSE(in.match("LXGM\5\6", 6));
    EXPECT_EQ(in.left(), 5u);
    EXPECT_TRUE(in.match("LXGM", 4));
    EXPECT_EQ(in.left(), 1u);
}

TEST(Fnv1a, HashesAsThePublishedVectors) {
    struct Case {
        const char* text;
        uint32_t hash32;
        uint64_t hash64;
    };
    for (const Case& c : {Case{"", 0x811c9dc5u, 0xcbf29ce484222325ull}, Case{"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
                          Case{"foobar", 0xbf9cf968u, 0x85944171f73967e8ull}}) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.text);
        // strlen leaves out the closing zero, which would otherwise be hashed as one more byte and
        // change both results.
        EXPECT_EQ(Fnv1a::hash32(data, std::strlen(c.text)), c.hash32) << c.text;
        EXPECT_EQ(Fnv1a::hash64(data, std::strlen(c.text)), c.hash64) << c.text;
    }
}
