/*
 * Checks the saved progress format from three sides: the exact bytes ProgressFile::write lays
 * down, what ProgressFile::read restores from them, and how read copes with files that are short,
 * damaged or random. Most tests write a record, change bytes at known offsets, read the result
 * into a default ProgressRecord and compare. The offsets are fixed up to byte 42; behind that come
 * eleven lists, each a 4-byte count and its entries, so a list's place depends on the lengths
 * before it. Since read fills a record the caller supplies, whatever it refuses or misses shows up
 * as the default still standing there.
 */
#include "progress/ProgressFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

namespace {

// A record unlike the defaults in every saved field, with lists of uneven lengths.
ProgressRecord playedRecord() {
    // These values must stay inside the ranges read accepts, because the round trip expects no
    // rejected field and an equal record. The three complexities have 5, 4 and 6 levels, so a list
    // stored under the wrong complexity shows up, and tile set and background differ so that
    // swapping them does too.
    ProgressRecord r;
    r.firstRun = false;
    r.soundOn = false;
    r.hints = 27;
    r.score = 123456;
    r.coins = 4;
    r.tileSet = 3;
    r.background = 5;
    r.complexity = 2;
    r.lastLevel = {7, 11, 2};
    r.bestTimes = {std::vector<uint32_t>{61, 0, 99, ProgressRecord::kMaxSeconds, 5}, {1, 2, 3, 4}, {9, 8, 7, 6, 5, 4}};
    r.stars = {std::vector<uint32_t>{3, 0, 2, 1, 3}, {1, 1, 1, 1}, {0, 1, 2, 3, 2, 1}};
    r.boughtLevels = {std::vector<bool>{false, true, false, false, true},
                      {false, false, false, false},
                      {true, false, true, false, true, false}};
    r.boughtBgs = {false, false, false, true, false, false, false};
    r.boughtTiles = {false, true, false, true, false};
    return r;
}

void expectSameSaved(const ProgressRecord& a, const ProgressRecord& b) {
    // Non-fatal checks are used throughout, so one failing run reports each field that differs
    // rather than just the first.
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.firstRun, b.firstRun);
    EXPECT_EQ(a.soundOn, b.soundOn);
    EXPECT_EQ(a.hints, b.hints);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.tileSet, b.tileSet);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.complexity, b.complexity);
    EXPECT_EQ(a.lastLevel, b.lastLevel);
    EXPECT_EQ(a.bestTimes, b.bestTimes);
    EXPECT_EQ(a.stars, b.stars);
    EXPECT_EQ(a.boughtLevels, b.boughtLevels);
    EXPECT_EQ(a.boughtBgs, b.boughtBgs);
    EXPECT_EQ(a.boughtTiles, b.boughtTiles);
}

// Assembles the value from the highest byte down, because the file is little-endian: bytes 27, 0,
// 0, 0 give 27. The shifting is done unsigned to keep the sign bit out of it, and at() throws if a
// test computes an offset past the end.
int32_t int32At(const std::vector<uint8_t>& bytes, std::size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | bytes.at(offset + static_cast<std::size_t>(i));
    }
    return static_cast<int32_t>(v);
}

// The inverse of int32At, overwriting four bytes in place without changing the length. Going
// through uint32_t gives negative values their two's complement bytes, so -2 is stored as fe ff ff
// ff.
void putInt32(std::vector<uint8_t>& bytes, std::size_t offset, int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

ProgressFile::ReadResult readInto(const std::vector<uint8_t>& bytes, ProgressRecord& record,
                                  std::size_t size = std::numeric_limits<std::size_t>::max()) {
    // The size is capped at the real length, so the default argument means the whole file and a
    // smaller one simulates a cut without copying the bytes.
    return ProgressFile::read(bytes.data(), std::min(size, bytes.size()), record);
}

TEST(ProgressFileTest, WritesTheFixedPartAndListsByteForByte) {
    const ProgressRecord r = playedRecord();
    const std::vector<uint8_t> bytes = ProgressFile::write(r, "de");

    // The 98 bytes are 42 of fixed part, eleven 4-byte counts, 7 background flags and 5 tile set
    // flags. Each level adds 9 more: 4 for its best time, 4 for its stars and 1 for its bought
    // flag. With 15 levels that makes 233 bytes.
    ASSERT_EQ(bytes.size(), 98u + 9u * (5 + 4 + 6));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    const std::pair<std::size_t, int32_t> fixed[] = {
        {2, 27}, {6, 123456}, {10, 4}, {14, 5} /* background before tile set */, {18, 3}, {22, 2},
        {26, 7}, {30, 11},    {34, 2}};
    for (auto [offset, value] : fixed) {
        EXPECT_EQ(int32At(bytes, offset), value) << "offset " << offset;
    }
    EXPECT_EQ(bytes[38], 0);  // firstRun
    EXPECT_EQ(bytes[39], 0);  // soundOn
    EXPECT_EQ(bytes[40], 'd');
    EXPECT_EQ(bytes[41], 'e');

    // Best times of complexity 0: count then uint32 entries, the large one unsigned.
    EXPECT_EQ(int32At(bytes, 42), 5);
    EXPECT_EQ(int32At(bytes, 46), 61);
    // Offset 58 is entry 3 of the first list: 42, plus 4 for the count, plus three entries of 4
    // bytes.
    EXPECT_EQ(int32At(bytes, 58), ProgressRecord::kMaxSeconds);
    // The three bool lists of bought levels start after six uint32 lists.
    const std::size_t boughtStart = 42 + 3 * 4 + 4 * 15 + 3 * 4 + 4 * 15;
    // boughtStart comes to 186: the fixed 42 bytes, then best times and stars, each taking three
    // counts and fifteen 4-byte entries, which is 72 bytes.
    EXPECT_EQ(int32At(bytes, boughtStart), 5);
    EXPECT_EQ(bytes[boughtStart + 4], 0);
    EXPECT_EQ(bytes[boughtStart + 5], 1);
    // Backgrounds and tile sets close the file.
    const std::size_t bgStart = bytes.size() - (4 + 5) - (4 + 7);
    // Counted back from the end, 233 - 9 - 11 gives 213. Counted forward from 186, three counts
    // and fifteen one-byte flags lead to the same place, so the lists leave no gap.
    EXPECT_EQ(int32At(bytes, bgStart), 7);
    EXPECT_EQ(bytes[bgStart + 4 + 3], 1);
    EXPECT_EQ(int32At(bytes, bytes.size() - 9), 5);
    EXPECT_EQ(bytes.back(), 0);
}

TEST(ProgressFileTest, LanguageBytesKeepTheFirstTwoCharactersOrPadWithZero) {
    const struct {
        const char* code;
        uint8_t first, second;
    } cases[] = {{"zh_TW", 'z', 'h'}, {"en", 'e', 'n'}, {"x", 'x', 0}, {"", 0, 0}};
    // Only two bytes are stored, so the region in zh_TW does not survive saving. Offsets 40 and 41
    // lie before the lists, which is why a default record serves here.
    for (const auto& c : cases) {
        const auto bytes = ProgressFile::write(ProgressRecord{}, c.code);
        EXPECT_EQ(bytes[40], c.first) << c.code;
        EXPECT_EQ(bytes[41], c.second) << c.code;
    }
}

TEST(ProgressFileTest, RoundTripReproducesEverySavedField) {
    const ProgressRecord saved = playedRecord();
    ProgressRecord loaded;
    const auto result = readInto(ProgressFile::write(saved, "ko"), loaded);

    EXPECT_TRUE(result.versionAccepted);
    EXPECT_FALSE(result.cutShort);
    // Zero rejected fields proves that the equality below comes from values that were read, not
    // from defaults that happened to match.
    EXPECT_EQ(result.rejectedFields, 0);
    EXPECT_EQ(result.languageState, ProgressFile::Language::Accepted);
    EXPECT_EQ(result.language, "ko");
    expectSameSaved(loaded, saved);
}

// What a reader must hold after reading only the first `size` bytes of playedRecord()'s file:
// every field and list entry that lies whole inside them, the defaults everywhere else.
ProgressRecord expectedAfterCut(std::size_t size) {
    const ProgressRecord saved = playedRecord();
    ProgressRecord e;
    // Without both version bytes the version cannot be accepted, so nothing else counts as read.
    if (size < 2) {
        return e;
    }
    // A field counts only if its last byte is inside the cut. With size 9, hints at 2 to 5 is
    // whole, but score at 6 to 9 is not and keeps its default.
    auto whole = [size](std::size_t offset, std::size_t width) { return offset + width <= size; };
    auto take = [&whole](std::size_t offset, std::size_t width, auto& field, const auto& value) {
        if (whole(offset, width)) {
            field = value;
        }
    };
    take(2, 4, e.hints, saved.hints);
    take(6, 4, e.score, saved.score);
    take(10, 4, e.coins, saved.coins);
    take(14, 4, e.background, saved.background);
    take(18, 4, e.tileSet, saved.tileSet);
    take(22, 4, e.complexity, saved.complexity);
    for (std::size_t i = 0; i < 3; ++i) {
        take(26 + 4 * i, 4, e.lastLevel[i], saved.lastLevel[i]);
    }
    take(38, 1, e.firstRun, saved.firstRun);
    take(39, 1, e.soundOn, saved.soundOn);
    // The lists come after the language, so a cut at 41 leaves them all at their defaults even
    // though both flags before it were read.
    if (!whole(40, 2)) {
        return e;
    }
    std::size_t position = 42;
    bool ended = false;
    // Models how one list is merged into the record. For a cut at 54, the first list has its count
    // at 42 and (54 - 42 - 4) / 4 = 2 whole entries, so 61 and 0 are taken and the rest is left
    // alone. The whole() test must come first, since size - position - 4 is unsigned and would
    // wrap around if the count itself were cut.
    auto merge = [&](auto& target, const auto& source, std::size_t entryWidth) {
        std::size_t count = 0;
        if (!ended && whole(position, 4)) {
            count = std::min(source.size(), (size - position - 4) / entryWidth);
        }
        // Once a list is incomplete, the lists behind it contribute nothing.
        ended = ended || count < source.size() || !whole(position, 4);
        for (std::size_t i = 0; i < count; ++i) {
            // Entries the record already has are overwritten and further ones appended, so a short
            // read never shrinks a list.
            if (i < target.size()) {
                target[i] = source[i];
            } else {
                target.push_back(source[i]);
            }
        }
        // Advances by the full stored length, not by the entries taken, so position stays at the
        // place where the next list begins in the uncut file.
        position += 4 + source.size() * entryWidth;
    };
    for (std::size_t c = 0; c < 3; ++c)
        merge(e.bestTimes[c], saved.bestTimes[c], 4);
    for (std::size_t c = 0; c < 3; ++c)
        merge(e.stars[c], saved.stars[c], 4);
    for (std::size_t c = 0; c < 3; ++c)
        merge(e.boughtLevels[c], saved.boughtLevels[c], 1);
    merge(e.boughtBgs, saved.boughtBgs, 1);
    merge(e.boughtTiles, saved.boughtTiles, 1);
    return e;
}

TEST(ProgressFileTest, AFileCutShortAnywhereKeepsWhatWasWholeAndDefaultsTheRest) {
    const auto bytes = ProgressFile::write(playedRecord(), "fr");
    // Runs through each length from 0 to one byte short of the complete file, so that each field,
    // count and entry boundary is hit, as well as the positions inside them.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        ProgressRecord loaded;
        const auto result = readInto(bytes, loaded, size);
        EXPECT_EQ(result.versionAccepted, size >= 2);
        // Below two bytes the file is reported as having no accepted version rather than as cut
        // short; from two bytes on, even one missing byte at the end counts as a cut.
        EXPECT_EQ(result.cutShort, size >= 2);
        EXPECT_EQ(result.languageState,
                  size >= 42 ? ProgressFile::Language::Accepted : ProgressFile::Language::Missing);
        expectSameSaved(loaded, expectedAfterCut(size));
    }
}

TEST(ProgressFileTest, AnotherVersionLeavesEveryDefault) {
    // 256 has a low byte of 0 and a high byte of 1, so a reader that swapped the two version bytes
    // would take it for version 1 and fail here.
    for (uint16_t version : {0, 2, 256, 65535}) {
        auto bytes = ProgressFile::write(playedRecord(), "ja");
        bytes[0] = static_cast<uint8_t>(version);
        bytes[1] = static_cast<uint8_t>(version >> 8);
        ProgressRecord loaded;
        const auto result = readInto(bytes, loaded);
        EXPECT_FALSE(result.versionAccepted) << version;
        EXPECT_EQ(result.languageState, ProgressFile::Language::Missing);
        expectSameSaved(loaded, ProgressRecord{});
    }
}

// Offset of list number `index` (0..10) in a file written from the default record.
std::size_t defaultListOffset(const std::vector<uint8_t>& bytes, int index) {
    // Walks over the lists by their stored counts, since a list's start is not fixed. This works
    // only while the counts before the wanted list are intact, so the offset has to be computed
    // before one of those is overwritten.
    std::size_t position = ProgressFile::kFixedSize;
    for (int i = 0; i < index; ++i) {
        // Lists 0 to 5 are best times and stars with 4-byte entries; lists 6 to 10 are flags of
        // one byte each.
        const std::size_t width = i < 6 ? 4 : 1;
        position += 4 + width * static_cast<std::size_t>(int32At(bytes, position));
    }
    return position;
}

TEST(ProgressFileTest, ListCountsOfZeroOrBelowReadNothingAndKeepTheDefaults) {
    for (int32_t count : {0, -1, std::numeric_limits<int32_t>::min()}) {
        ProgressRecord source;
        // Emptying the list means the next list's count follows directly. If entries were left in
        // place, a reader skipping them on a count of 0 or less would take them for the next list.
        source.boughtLevels[1] = {};  // written as count 0
        auto bytes = ProgressFile::write(source, "en");
        putInt32(bytes, defaultListOffset(bytes, 7), count);
        ProgressRecord loaded;
        const auto result = readInto(bytes, loaded);
        EXPECT_FALSE(result.cutShort) << count;
        // An empty stored list does not empty the record's own: the four default flags remain, so
        // a list saved as empty does not come back empty.
        EXPECT_EQ(loaded.boughtLevels[1], std::vector<bool>(4, true)) << count;
        // The lists after it are still read.
        EXPECT_EQ(loaded.boughtBgs, source.boughtBgs);
    }
}

TEST(ProgressFileTest, LongerListsThanTheDefaultsAreKeptAndWrittenBack) {
    ProgressRecord source;
    source.bestTimes[0].assign(100, 42);
    source.boughtLevels[0].assign(100, false);
    ProgressRecord loaded;
    // Starting with 80 entries exercises both halves of the merge in one list: the first 80 are
    // overwritten and the other 20 appended.
    loaded.bestTimes[0].assign(80, 0);
    readInto(ProgressFile::write(source, "en"), loaded);
    EXPECT_EQ(loaded.bestTimes[0], source.bestTimes[0]);
    EXPECT_EQ(loaded.boughtLevels[0], source.boughtLevels[0]);
    EXPECT_EQ(ProgressFile::write(loaded, "en"), ProgressFile::write(source, "en"));
}

TEST(ProgressFileTest, AnAbsurdCountGrowsAListOnlyByTheBytesThatAreThere) {
    auto bytes = ProgressFile::write(ProgressRecord{}, "en");
    bytes.resize(ProgressFile::kFixedSize);
    // Replaces all lists with 13 bytes: a count of 2147483647, the entries 1 and 2, and one stray
    // byte. The list must end up with two entries, without memory being reserved or filled for the
    // claimed count, and the stray byte must be dropped because it is no whole entry.
    for (uint8_t b : {0xff, 0xff, 0xff, 0x7f, 1, 0, 0, 0, 2, 0, 0, 0, 3}) {
        bytes.push_back(b);
    }
    ProgressRecord loaded;
    const auto result = readInto(bytes, loaded);
    EXPECT_TRUE(result.cutShort);
    EXPECT_EQ(loaded.bestTimes[0], (std::vector<uint32_t>{1, 2}));
    expectSameSaved(loaded, [] {
        ProgressRecord e;
        e.bestTimes[0] = {1, 2};
        return e;
    }());
}

TEST(ProgressFileTest, LanguageBytesAreAcceptedOnlyWhenTheyFormALanguageCode) {
    const struct {
        uint8_t first, second;
        bool accepted;
        const char* code;
    } cases[] = {
        {'e', 'n', true, "en"},  {'b', 'e', true, "be"}, {'Z', 'h', true, "Zh"}, {'a', 0, true, "a"},
        {0, 0, false, ""},       {0, 'x', false, ""},    {'.', '.', false, ""},  {'/', 'a', false, ""},
        {'a', '/', false, ""},   {'_', 'a', false, ""},  {'e', '_', false, ""},  {'1', '2', false, ""},
        {0xc3, 0xa9, false, ""}, {'a', '\\', false, ""},
    };
    // The first byte has to be a letter and the second a letter or zero, so separators, dots,
    // digits and bytes above 0x7f are refused. A refusal leaves the language text empty and is not
    // counted as a cut, because both bytes were present.
    for (const auto& c : cases) {
        auto bytes = ProgressFile::write(ProgressRecord{}, "en");
        bytes[40] = c.first;
        bytes[41] = c.second;
        ProgressRecord loaded;
        const auto result = readInto(bytes, loaded);
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        EXPECT_EQ(result.languageState,
                  c.accepted ? ProgressFile::Language::Accepted : ProgressFile::Language::Rejected);
        EXPECT_EQ(result.language, c.code);
        EXPECT_FALSE(result.cutShort);
    }
    // The underscore that was refused as a second stored byte is fine further along in a full
    // code.
    EXPECT_TRUE(ProgressFile::isLanguageCode("zh_TW"));
    EXPECT_FALSE(ProgressFile::isLanguageCode("../en"));
}

TEST(ProgressFileTest, ChoicesOutsideTheirRangesKeepTheCurrentValues) {
    ProgressRecord source = playedRecord();
    auto bytes = ProgressFile::write(source, "en");
    // Backgrounds run from 0 to 6, so 7 is the first value past the end, just as 3 is for
    // complexity. Choices like these are refused rather than clamped, because the nearest valid
    // index would be a different choice and not a close one.
    putInt32(bytes, 14, 7);   // background
    putInt32(bytes, 18, -1);  // tile set
    putInt32(bytes, 22, 3);   // complexity
    putInt32(bytes, 30, -2);  // last level of complexity 1
    ProgressRecord loaded;
    const auto result = readInto(bytes, loaded);
    EXPECT_EQ(result.rejectedFields, 4);
    EXPECT_EQ(loaded.background, 0);
    EXPECT_EQ(loaded.tileSet, 0);
    EXPECT_EQ(loaded.complexity, 0);
    // Each last level is judged by itself: the bad middle one falls back to 0 while its neighbours
    // 7 and 2 are still taken.
    EXPECT_EQ(loaded.lastLevel, (std::array<int, 3>{7, 0, 2}));
    EXPECT_EQ(loaded.hints, source.hints);
    EXPECT_EQ(loaded.stars, source.stars);
}

TEST(ProgressFileTest, CountersOutsideTheirRangesAreBroughtIntoThem) {
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    const struct {
        std::size_t offset;
        int ProgressRecord::*field;
        int ceiling;
    } counters[] = {{2, &ProgressRecord::hints, ProgressRecord::kMaxHints},
                    {6, &ProgressRecord::score, ProgressRecord::kMaxScore},
                    {10, &ProgressRecord::coins, ProgressRecord::kMaxCoins}};
    // Unlike choices, counters are moved to the nearest end of their range, so -5 becomes 0 and
    // ceiling + 1 becomes the ceiling. That sum requires each ceiling to stay below the largest
    // int, or it would overflow.
    for (const auto& counter : counters) {
        const struct {
            int stored;
            int expected;
        } cases[] = {{kMin, 0},
                     {-5, 0},
                     {-1, 0},
                     {0, 0},
                     {27, 27},
                     {counter.ceiling, counter.ceiling},
                     {counter.ceiling + 1, counter.ceiling},
                     {kMax, counter.ceiling}};
        for (const auto& c : cases) {
            auto bytes = ProgressFile::write(playedRecord(), "en");
            putInt32(bytes, counter.offset, c.stored);
            ProgressRecord loaded;
            const auto result = readInto(bytes, loaded);
            EXPECT_EQ(loaded.*counter.field, c.expected) << "offset " << counter.offset << " stored " << c.stored;
            // All other values in the played record are in range, so the count is exactly 1 when
            // this counter was changed and 0 when it was kept, as at the ceiling itself.
            EXPECT_EQ(result.clampedCounters, c.stored == c.expected ? 0 : 1) << "stored " << c.stored;
            EXPECT_EQ(result.rejectedFields, 0);
        }
    }
}

// A best time is read back as an int: past the longest play time kept it comes back as that
// time, never as a negative number (values from 2^31 up used to).
TEST(ProgressFileTest, BestTimesBeyondTheLongestPlayTimeAreBroughtDownToIt) {
    constexpr uint32_t kMax = ProgressRecord::kMaxSeconds;
    const struct {
        uint32_t stored;
        uint32_t expected;
    } cases[] = {{0, 0},
                 {83, 83},
                 {kMax, kMax},
                 {kMax + 1, kMax},
                 {uint32_t{std::numeric_limits<int32_t>::max()}, kMax},
                 {uint32_t{std::numeric_limits<int32_t>::max()} + 1, kMax},
                 {std::numeric_limits<uint32_t>::max(), kMax}};
    for (const auto& c : cases) {
        auto bytes = ProgressFile::write(playedRecord(), "en");
        // The cast keeps the four bytes as they are, so 4294967295 is passed as -1 and still
        // stored as ff ff ff ff.
        putInt32(bytes, 58, static_cast<int32_t>(c.stored));  // complexity 0, level 3
        ProgressRecord loaded;
        const auto result = readInto(bytes, loaded);
        EXPECT_EQ(loaded.bestTimes[0][3], c.expected) << "stored " << c.stored;
        EXPECT_EQ(result.clampedCounters, c.stored == c.expected ? 0 : 1) << "stored " << c.stored;
        EXPECT_EQ(loaded.bestTimes[0][4], 5u) << "the entries after it are read on";
    }
}

TEST(ProgressFileTest, RandomBytesNeverGrowAListBeyondTheFile) {
    // The fixed seed makes the rounds repeatable, because the standard defines the sequence
    // mt19937 produces.
    std::mt19937 random(20261223);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes(random() % 160);
        for (auto& b : bytes) {
            // About a quarter of the bytes are drawn from 0 to 2, making small, plausible counts
            // more likely than with uniform bytes.
            b = static_cast<uint8_t>(random() % 4 == 0 ? random() % 3 : random());
        }
        // Every second round gets a valid version, as otherwise nearly all inputs would be turned
        // away at the first two bytes and the list code would hardly run.
        if (bytes.size() >= 2 && round % 2 == 0) {
            bytes[0] = 1;
            bytes[1] = 0;
        }
        ProgressRecord loaded;
        ProgressFile::read(bytes.data(), bytes.size(), loaded);
        std::size_t entries = 0;
        for (int c = 0; c < 3; ++c) {
            entries += loaded.bestTimes[c].size() + loaded.stars[c].size() + loaded.boughtLevels[c].size();
        }
        entries += loaded.boughtBgs.size() + loaded.boughtTiles.size();
        // The 24 allows for entries present before reading. Beyond those, an entry takes at least
        // one byte of the file, so the total cannot exceed 24 plus the file size, whatever the
        // counts claim.
        ASSERT_LE(entries, 3u * 4u + 7u + 5u + bytes.size());
        ASSERT_GE(loaded.tileSet, 0);
        ASSERT_LT(loaded.tileSet, ProgressRecord::kTileSetCount);
        ASSERT_LT(loaded.background, ProgressRecord::kBackgroundCount);
        ASSERT_LT(loaded.complexity, ProgressRecord::kComplexityCount);
    }
}

}  // namespace
