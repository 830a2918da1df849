/*
 * Checks how a kept game is turned into bytes and read back: a whole round trip, the older format,
 * refusal of damaged bytes, the size limit and the layout digest. A hand-made game is the starting
 * point; tests write it out, patch bytes at fixed offsets or rebuild it with a bad value, and hand
 * the result to the reader. A patched file needs its closing checksum made to fit again before it
 * is read, or the checksum refuses it before the check under test is reached.
 */
#include "board/MGameFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace {

// Four tiles; the first pair is taken after a reshuffle, the second was taken and undone.
MSavedGame sampleGame() {
    // Tiles 0 and 1 are gone and tiles 2 to 5 remain, so both reshuffle lists name those four, and
    // the second list repeats the match ids and faces the tiles carry now. With one move done, the
    // pair 2 and 3 is the undone one and must still be on the board. Match id 35 and face 41 are
    // the highest accepted, and -1 checks that a tile without a match id survives the trip.
    MSavedGame game;
    game.level = LevelId::shipped(2, 7);
    game.elapsed = 95;
    game.layoutTiles = 6;
    game.layoutDigest = 0x0123456789abcdefull;
    game.tiles = {{true, false, 3, 3, 1},   {true, false, 3, 3, 0},    {false, true, 34, 36, 2},
                  {false, true, 34, 37, 0}, {false, false, -1, 35, 1}, {false, false, 35, 41, 3}};
    MMove first{
        0, 1, {{2, 5, 5}, {3, 5, 5}, {4, 7, 7}, {5, 7, 7}}, {{2, 34, 36}, {3, 34, 37}, {4, -1, 35}, {5, 35, 41}}};
    MMove undone{2, 3, {}, {}};
    game.moves = {first, undone};
    game.doneMoves = 1;
    return game;
}

constexpr const char* kOwnLayout = "/home/player/.local/share/lumarix/layouts/Dragon (2).umm";

MSavedGame ownLayoutGame() {
    MSavedGame game = sampleGame();
    // The level gets the game's own digest, so the two agree when the game is compared after
    // reading.
    game.level = LevelId::layoutFile(kOwnLayout, game.layoutDigest);
    return game;
}

// 32-bit FNV-1a over the first `size` bytes; the unsigned product wraps, as the hash requires. It
// has to agree with the reader's checksum, or every re-signed case would stop there.
uint32_t fnv32(const std::vector<uint8_t>& bytes, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t k = 0; k < size; ++k) {
        hash = (hash ^ bytes[k]) * 16777619u;
    }
    return hash;
}

// Rewrites the closing checksum, so that a change reaches the checks behind it.
void resign(std::vector<uint8_t>& bytes) {
    // The sum covers all but the last four bytes, which hold it lowest byte first. At least four
    // bytes are needed, or the subtraction wraps; the emptied file is therefore never re-signed.
    const uint32_t hash = fnv32(bytes, bytes.size() - 4);
    for (int k = 0; k < 4; ++k) {
        bytes[bytes.size() - 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(hash >> (8 * k));
    }
}

// The sample as the first version wrote it: no path, the shipped level right after the version.
std::vector<uint8_t> firstVersionOf(const MSavedGame& game) {
    std::vector<uint8_t> bytes = MGameFile::write(game);
    bytes[4] = 1;
    // Drops the two-byte path length. This fits only a shipped level, whose path is empty: with a
    // layout file the path itself would stay behind.
    bytes.erase(bytes.begin() + 6, bytes.begin() + 8);
    resign(bytes);
    return bytes;
}

// Offsets into the sample's bytes.
constexpr size_t kVersionAt = 4;
// These offsets hold for an empty path; a longer one shifts everything from the complexity on by
// its length. Tiles take four bytes each, so the six of the sample end at 36 + 24 = 60, where the
// moves begin.
constexpr size_t kPathAt = 6;
constexpr size_t kComplexityAt = 8;
constexpr size_t kElapsedAt = 16;
constexpr size_t kTileCountAt = 32;
constexpr size_t kFirstTileAt = 36;
constexpr size_t kMovesAt = kFirstTileAt + size_t{6} * 4;

}  // namespace

TEST(MGameFile, AGameWithHistoryComesBackWholeOnAShippedLevelOrALayoutFile) {
    for (const MSavedGame& game : {sampleGame(), ownLayoutGame()}) {
        const std::vector<uint8_t> bytes = MGameFile::write(game);
        MSavedGame back;
        std::string error;
        ASSERT_TRUE(MGameFile::read(bytes.data(), bytes.size(), back, error)) << error;
        EXPECT_EQ(back, game) << game.level.describe();
    }
}

// Games kept before layout files could be resumed are all on shipped levels, and still come back.
TEST(MGameFile, AFileOfTheFirstVersionIsReadAsAShippedLevelsGame) {
    const std::vector<uint8_t> bytes = firstVersionOf(sampleGame());
    MSavedGame back;
    std::string error;
    ASSERT_TRUE(MGameFile::read(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back, sampleGame());
    EXPECT_EQ(MGameFile::write(back)[kVersionAt], MGameFile::kVersion) << "it is kept again in the new version";
}

// Each case damages a fresh copy of the sample. Cases that call the writer themselves get a
// fitting checksum from it and are not re-signed, unless they patch a byte afterwards.
TEST(MGameFile, DamagedOrStrangeFilesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool resigned;  // the checksum is made to fit, so the check behind it is reached
        const char* reason;
    };
    // Numbers are stored lowest byte first: 0x0f in the second path byte claims 3840 bytes, and
    // 0x80 in the clock's fourth byte sets its sign. From the start of the moves, the done count
    // is at 4, the first pair's tiles at 8 and 10, and its reshuffle count at 12.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, false, "not a game file"},
        {"cut short", [](auto& b) { b.resize(b.size() - 9); }, false, "checksum"},
        {"one byte changed", [](auto& b) { b[kFirstTileAt + 1] ^= 0x01; }, false, "checksum"},
        {"another kind of file", [](auto& b) { b[0] = 'X'; }, true, "not a game file"},
        {"a later version", [](auto& b) { b[kVersionAt] = 3; }, true, "another version"},
        {"version 0", [](auto& b) { b[kVersionAt] = 0; }, true, "another version"},
        {"a path running past the file", [](auto& b) { b[kPathAt + 1] = 0x0f; }, true, "not named"},
        {"a path longer than any the system opens",
         [](auto& b) {
             MSavedGame game = ownLayoutGame();
             // Slash and ending add five bytes, so this path is five over the limit.
             game.level = LevelId::layoutFile("/" + std::string(MGameFile::kMaxPathBytes, 'a') + ".umm", 0);
             b = MGameFile::write(game);
         },
         false, "not named"},
        {"a layout file that is not a .umm",
         [](auto& b) {
             MSavedGame game = ownLayoutGame();
             game.level = LevelId::layoutFile("/home/player/notes.txt", 0);
             b = MGameFile::write(game);
         },
         false, "not named"},
        {"a path cut short by a zero byte",
         [](auto& b) {
             MSavedGame game = ownLayoutGame();
             // The explicit length of 16 keeps the zero byte: 11 characters, the zero, then the
             // four of the ending. The name ends correctly, yet a C call opening it would stop
             // after the first 11.
             game.level = LevelId::layoutFile(std::string("/etc/passwd\0.umm", 16), 0);
             b = MGameFile::write(game);
         },
         false, "not named"},
        {"a layout file and a shipped level at once",
         [](auto& b) {
             b = MGameFile::write(ownLayoutGame());
             // The path lies before the complexity, so its length is added to reach that field.
             b[kComplexityAt + std::string_view(kOwnLayout).size()] = 1;
         },
         true, "not named"},
        {"a negative clock", [](auto& b) { b[kElapsedAt + 3] = 0x80; }, true, "out of range"},
        {"tile count unlike the layout's", [](auto& b) { b[kTileCountAt] = 5; }, true, "out of range"},
        {"a match id past the last group", [](auto& b) { b[kFirstTileAt + 1] = 36; }, true, "out of range"},
        {"a face past the last picture", [](auto& b) { b[kFirstTileAt + 2] = 42; }, true, "out of range"},
        {"unknown tile flags", [](auto& b) { b[kFirstTileAt] |= 0x10; }, true, "out of range"},
        {"more moves than the file holds", [](auto& b) { b[kMovesAt + 2] = 0x7f; }, true, "out of range"},
        {"more moves than half the tiles",
         [](auto& b) {
             MSavedGame game = sampleGame();
             // Six tiles allow three pairs. The sample already has two moves, so it takes two more
             // to pass the limit.
             game.moves.push_back({4, 5, {}, {}});
             game.moves.push_back({4, 5, {}, {}});
             b = MGameFile::write(game);
         },
         false, "out of range"},
        {"a reshuffle naming fewer tiles than are left", [](auto& b) { b[kMovesAt + 12] = 3; }, true, "out of range"},
        {"a reshuffle without the faces it dealt",
         [](auto& b) {
             MSavedGame game = sampleGame();
             game.moves[0].afterReshuffle.clear();
             b = MGameFile::write(game);
         },
         false, "out of range"},
        {"more moves done than made", [](auto& b) { b[kMovesAt + 4] = 3; }, true, "out of range"},
        {"a move outside the board", [](auto& b) { b[kMovesAt + 8] = 6; }, true, "out of range"},
        {"a pair of one tile", [](auto& b) { b[kMovesAt + 10] = 0; }, true, "out of range"},
        {"a trailing byte", [](auto& b) { b.insert(b.end() - 4, 0); }, true, "out of range"},
        {"a taken tile put back", [](auto& b) { b[kFirstTileAt] = 0; }, true, "history does not fit"},
        {"an undone pair missing", [](auto& b) { b[kFirstTileAt + 8] |= 0x01; }, true, "history does not fit"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = MGameFile::write(sampleGame());
        c.damage(bytes);
        if (c.resigned) {
            resign(bytes);
        }
        // Starts filled, so a reader that fails without clearing its output is caught too.
        MSavedGame back = sampleGame();
        std::string error;
        EXPECT_FALSE(MGameFile::read(bytes.data(), bytes.size(), back, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(back, MSavedGame()) << c.what << ": nothing half-read is kept";
    }
}

// The largest layout with a reshuffle after every pair, each list naming every tile left: the
// longest history the rules allow fills the reader's limit exactly, and is read.
TEST(MGameFile, TheLongestHistoryOfTheLargestLayoutIsReadAndNothingLonger) {
    MSavedGame game;
    // Slash, letters and ending come to exactly the longest path allowed.
    game.level = LevelId::layoutFile("/" + std::string(MGameFile::kMaxPathBytes - 5, 'a') + ".umm", 0);
    game.layoutTiles = MLayout::kMaxTiles;
    game.tiles.assign(MLayout::kMaxTiles, MSavedTile{true, false, 0, 0, 0});
    for (size_t k = 0; k < MLayout::kMaxTiles / 2; ++k) {
        MMove move{static_cast<int>(2 * k), static_cast<int>(2 * k + 1), {}, {}};
        // Move k takes tiles 2k and 2k + 1, and its lists name all higher ids. With six tiles the
        // lists would hold 4, 2 and 0 entries.
        for (size_t id = 2 * k + 2; id < MLayout::kMaxTiles; ++id) {
            move.beforeReshuffle.push_back({static_cast<uint16_t>(id), 0, 0});
        }
        move.afterReshuffle = move.beforeReshuffle;
        game.moves.push_back(std::move(move));
    }
    game.doneMoves = game.moves.size();
    std::vector<uint8_t> bytes = MGameFile::write(game);
    // Only the digest in the level is set anew, for the comparison below; the bytes are already
    // written.
    game.level = LevelId::layoutFile(game.level.path(), game.layoutDigest);
    EXPECT_EQ(bytes.size(), MGameFile::kMaxBytes);
    MSavedGame back;
    std::string error;
    ASSERT_TRUE(MGameFile::read(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back, game);
    // The extra byte goes in before the checksum, which must stay last, and takes the file one
    // past the limit.
    bytes.insert(bytes.end() - 4, 0);
    resign(bytes);
    EXPECT_FALSE(MGameFile::read(bytes.data(), bytes.size(), back, error));
}

TEST(MGameFile, TheDigestTellsLayoutsApart) {
    // The inputs differ only in their last byte, so a digest that stopped short would not tell
    // them apart.
    const std::vector<uint8_t> a = {1, 2, 3, 4};
    const std::vector<uint8_t> b = {1, 2, 3, 5};
    EXPECT_EQ(MGameFile::digest(a.data(), a.size()), MGameFile::digest(a.data(), a.size()));
    EXPECT_NE(MGameFile::digest(a.data(), a.size()), MGameFile::digest(b.data(), b.size()));
}
