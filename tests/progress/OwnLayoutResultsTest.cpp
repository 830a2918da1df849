/*
 * Checks the store of results for the player's own layouts: which results it accepts and merges,
 * and how its file form stands up to damage. Results are recorded in memory, turned into bytes by
 * toBytes() and read back by read(). The damage cases take good bytes, strip the checksum with
 * unsealed(), change a field and seal them again, so that the check of that field has to refuse
 * them and not the checksum.
 */
#include "progress/OwnLayoutResults.h"

#include "common/ByteWriter.h"
#include "common/Fnv1a.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

OwnLayoutResults twoResults() {
    OwnLayoutResults results;
    results.record("Key.umm", 0x1122334455667788ULL, 200, 1);
    results.record("The Ziggurat.umm", 7, 95, 3);
    return results;
}

// The bytes of a file whose checksum is right for whatever body it is given.
std::vector<uint8_t> sealed(std::vector<uint8_t> body) {
    // The hash is computed before u32() appends it, so it covers the body alone.
    ByteWriter(body).u32(Fnv1a::hash32(body.data(), body.size()));
    return body;
}

// Needs at least the four checksum bytes; with fewer, the end would lie before the beginning.
std::vector<uint8_t> unsealed(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end() - 4};
}

TEST(OwnLayoutResults, KeepsTheBetterTimeAndCrownsApartPerLayoutIdentity) {
    OwnLayoutResults results;
    // Time and crowns are kept apart, each at its best: after 200 s with 1 crown, 300 s with 2 and
    // 150 s with 0, the entry holds 150 s and 2 crowns. record() returns true only when one of
    // them improved.
    EXPECT_TRUE(results.record("Key.umm", 1, 200, 1));
    EXPECT_FALSE(results.record("Key.umm", 1, 250, 1)) << "slower, no more crowns";
    EXPECT_TRUE(results.record("Key.umm", 1, 300, 2)) << "more crowns on a slower game";
    EXPECT_TRUE(results.record("Key.umm", 1, 150, 0)) << "faster with fewer crowns";
    const OwnLayoutResult* key = results.find("Key.umm", 1);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->bestTime, 150u);
    EXPECT_EQ(key->stars, 2);
    EXPECT_EQ(results.find("Key.umm", 2), nullptr) << "an edited file is another layout";
    EXPECT_EQ(results.find("Other.umm", 1), nullptr);
    // Just outside the accepted ranges: no name, no time, crowns above 3 or below 0, and a name of
    // 256 characters.
    for (auto [file, seconds, stars] : {std::tuple<std::string, int, int>{"", 10, 1},
                                        {"a.umm", 0, 1},
                                        {"a.umm", 10, 4},
                                        {"a.umm", 10, -1},
                                        {std::string(256, 'a'), 10, 1}}) {
        EXPECT_FALSE(results.record(file, 1, seconds, stars)) << file.size() << " " << seconds << " " << stars;
    }
    EXPECT_EQ(results.entries().size(), 1u);
}

TEST(OwnLayoutResults, TheFileReadsBackWhatWasWritten) {
    const OwnLayoutResults written = twoResults();
    const std::vector<uint8_t> bytes = written.toBytes();
    OwnLayoutResults read;
    ASSERT_EQ(read.read(bytes.data(), bytes.size()), OwnLayoutResults::ReadResult::Read);
    EXPECT_EQ(read.toBytes(), bytes);
    EXPECT_EQ(read.find("Key.umm", 0x1122334455667788ULL)->bestTime, 200u);
    EXPECT_EQ(read.find("The Ziggurat.umm", 7)->stars, 3);
    const std::vector<uint8_t> empty = OwnLayoutResults().toBytes();
    // Reading replaces the two entries already held and does not add to them, so an empty file
    // leaves none.
    ASSERT_EQ(read.read(empty.data(), empty.size()), OwnLayoutResults::ReadResult::Read);
    EXPECT_TRUE(read.entries().empty());
}

TEST(OwnLayoutResults, ADamagedFileIsRefusedWholeAndChangesNothing) {
    const std::vector<uint8_t> good = twoResults().toBytes();
    std::vector<uint8_t> otherVersion = unsealed(good);
    otherVersion[4] = 2;
    std::vector<uint8_t> flipped = good;
    // Byte 12 is the first letter of the first name, so "Key.umm" becomes "key.umm". The name is
    // still valid and the file is not sealed again: only the checksum can tell.
    flipped[12] ^= 0x20;
    std::vector<uint8_t> hugeCount = unsealed(good);
    // Bytes 6 to 9 hold the entry count, here 4294967295, which must be refused before it is used
    // to reserve memory or to loop.
    hugeCount[6] = hugeCount[7] = hugeCount[8] = hugeCount[9] = 0xff;
    std::vector<uint8_t> fourCrowns = unsealed(good);
    fourCrowns[4 + 2 + 4 + 2 + 7 + 8 + 4] = 4;  // the first entry's stars
    std::vector<uint8_t> trailing = unsealed(good);
    trailing.push_back(0);
    std::vector<uint8_t> noName = OwnLayoutResults().toBytes();
    noName = unsealed(noName);
    noName[6] = 1;
    // One entry of 15 zero bytes: name length, identity, time and stars, with no name bytes
    // between them.
    for (uint8_t b : std::vector<uint8_t>(2 + 8 + 4 + 1, 0)) {
        noName.push_back(b);
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        OwnLayoutResults::ReadResult result;
    };
    const Case cases[] = {
        {"another version", sealed(otherVersion), OwnLayoutResults::ReadResult::OtherVersion},
        {"another magic", sealed({'L', 'X', 'O', 'X', 1, 0, 0, 0, 0, 0}), OwnLayoutResults::ReadResult::Damaged},
        {"a flipped byte", flipped, OwnLayoutResults::ReadResult::Damaged},
        {"a count past the bytes", sealed(hugeCount), OwnLayoutResults::ReadResult::Damaged},
        {"four crowns", sealed(fourCrowns), OwnLayoutResults::ReadResult::Damaged},
        {"bytes after the last entry", sealed(trailing), OwnLayoutResults::ReadResult::Damaged},
        {"an empty name", sealed(noName), OwnLayoutResults::ReadResult::Damaged},
    };
    for (const Case& c : cases) {
        OwnLayoutResults results = twoResults();
        EXPECT_EQ(results.read(c.bytes.data(), c.bytes.size()), c.result) << c.name;
        EXPECT_EQ(results.toBytes(), good) << c.name << ": the results stay as they were";
    }
    // Every shorter prefix is tried, from no bytes to all but the last one, so no cut may pass as
    // a smaller valid file.
    for (size_t size = 0; size < good.size(); ++size) {
        OwnLayoutResults results;
        EXPECT_NE(results.read(good.data(), size), OwnLayoutResults::ReadResult::Read) << "cut at " << size;
        EXPECT_TRUE(results.entries().empty());
    }
}

}  // namespace
