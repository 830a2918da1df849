/*
 * Turns a saved game into bytes and back. MGameFile::write appends the fields in a fixed order and
 * closes them with a checksum; read verifies that checksum first, then takes the fields in the
 * same order, so a change to one must be matched in the other. Tiles are read before moves because
 * tile ids and list lengths are checked against the tile count. The game is parsed into a local
 * copy and handed over after the last check, so a refused file leaves the caller an empty game.
 */
#include "board/MGameFile.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/Fnv1a.h"

#include <string_view>
#include <utility>

namespace {

constexpr char kMagic[4] = {'L', 'X', 'G', 'M'};
constexpr uint8_t kDestroyedFlag = 1;
constexpr uint8_t kHintedFlag = 2;
constexpr int kLastMatchId = 35;
constexpr int kLastFace = 41;

// Each entry takes four bytes after the two of the count, so a list of 3 faces is 2 + 3 * 4 = 14
// bytes; readFaces multiplies by the same four.
void writeFaces(ByteWriter& out, const std::vector<MTileFace>& list) {
    out.u16(static_cast<uint16_t>(list.size()));
    for (const MTileFace& face : list) {
        out.u16(face.id);
        out.i8(face.matchId);
        out.i8(face.face);
    }
}

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// A reshuffle's list names every tile left after its move's pair, so its length is known.
bool readFaces(ByteReader& in, size_t tileCount, size_t expected, std::vector<MTileFace>& list) {
    uint16_t count = 0;
    if (!in.u16(count) || (count != 0 && count != expected) || in.left() < size_t(count) * 4) {
        return false;
    }
    list.resize(count);
    for (MTileFace& face : list) {
        int matchId = 0;
        int picture = 0;
        if (!in.u16(face.id) || !in.i8(matchId) || !in.i8(picture) || face.id >= tileCount ||
            !inRange(matchId, -1, kLastMatchId) || !inRange(picture, -1, kLastFace)) {
            return false;
        }
        face.matchId = static_cast<int8_t>(matchId);
        face.face = static_cast<int8_t>(picture);
    }
    return true;
}

// The path of a layout file as the game names one: a file ending in ".umm", with no zero byte
// that would cut it short where the system opens it.
bool isLayoutPath(const std::string& path) {
    const std::string_view ending = LevelId::kLayoutEnding;
    return path.size() > ending.size() && path.ends_with(ending) && path.find('\0') == std::string::npos;
}

// The level: a layout file's path (from the second version on), or a shipped level's complexity
// and index. The digest of a layout file's level is its layout's, read later.
bool readLevel(ByteReader& in, uint16_t version, MSavedGame& game, std::string& path) {
    uint16_t pathBytes = 0;
    // A first-version file has no path field, so nothing is read for it, the path stays empty and
    // the level is taken as a shipped one. The length is held to kMaxPathBytes before the text is
    // read.
    if (version != MGameFile::kFirstVersion &&
        (!in.u16(pathBytes) || pathBytes > MGameFile::kMaxPathBytes || !in.text(path, pathBytes))) {
        return false;
    }
    int32_t complexity = 0;
    int32_t index = 0;
    if (!in.i32(complexity) || !in.i32(index)) {
        return false;
    }
    if (path.empty()) {
        game.level = LevelId::shipped(complexity, index);
        return true;
    }
    return isLayoutPath(path) && complexity == 0 && index == 0;
}

bool readTiles(ByteReader& in, MSavedGame& game) {
    uint32_t count = 0;
    if (!in.u32(count) || count != game.layoutTiles || count > MLayout::kMaxTiles || in.left() < size_t(count) * 4) {
        return false;
    }
    game.tiles.resize(count);
    for (MSavedTile& tile : game.tiles) {
        uint8_t flags = 0;
        uint8_t variant = 0;
        // A flag bit other than the two known ones refuses the file: flags of 4 leave 4 after the
        // mask.
        if (!in.u8(flags) || !in.i8(tile.matchId) || !in.i8(tile.faceId) || !in.u8(variant) ||
            (flags & ~(kDestroyedFlag | kHintedFlag)) != 0 || !inRange(tile.matchId, -1, kLastMatchId) ||
            !inRange(tile.faceId, -1, kLastFace)) {
            return false;
        }
        tile.destroyed = (flags & kDestroyedFlag) != 0;
        tile.hinted = (flags & kHintedFlag) != 0;
        tile.variant = variant;
    }
    return true;
}

bool readMoves(ByteReader& in, MSavedGame& game) {
    uint32_t count = 0;
    uint32_t done = 0;
    const size_t tiles = game.tiles.size();
    // Every move takes two tiles no other move takes: a history longer than half the board
    // cannot be played.
    if (!in.u32(count) || !in.u32(done) || done > count || count > tiles / 2 ||
        in.left() / MGameFile::kSmallestMoveBytes < count) {
        return false;
    }
    game.moves.resize(count);
    for (size_t k = 0; k < game.moves.size(); ++k) {
        MMove& move = game.moves[k];
        uint16_t first = 0;
        uint16_t second = 0;
        // The tiles left after this move's pair: on 144 tiles, 142 for the first move and 0 for
        // the seventy-second. It cannot wrap below zero, as there are at most tiles / 2 moves.
        const size_t left = tiles - 2 * (k + 1);
        if (!in.u16(first) || !in.u16(second) || first >= tiles || second >= tiles || first == second ||
            !readFaces(in, tiles, left, move.beforeReshuffle) || !readFaces(in, tiles, left, move.afterReshuffle) ||
            move.beforeReshuffle.size() != move.afterReshuffle.size()) {
            return false;
        }
        move.first = static_cast<int>(first);
        move.second = static_cast<int>(second);
    }
    game.doneMoves = done;
    return true;
}

// The pairs of the done moves are off the board and nothing else is; the undone pairs are on it.
bool historyFitsTheTiles(const MSavedGame& game) {
    size_t destroyed = 0;
    for (const MSavedTile& tile : game.tiles) {
        destroyed += tile.destroyed ? 1 : 0;
    }
    // With 3 done moves exactly 6 tiles must be gone, which catches a tile missing with no move
    // behind it as long as no two moves share one; MGameReplay looks for shared tiles.
    if (destroyed != 2 * game.doneMoves) {
        return false;
    }
    for (size_t k = 0; k < game.moves.size(); ++k) {
        const bool done = k < game.doneMoves;
        for (int id : {game.moves[k].first, game.moves[k].second}) {
            if (game.tiles[static_cast<size_t>(id)].destroyed != done) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::vector<uint8_t> MGameFile::write(const MSavedGame& game) {
    std::vector<uint8_t> bytes;
    // The fixed fields take 48 bytes, which leaves 16 for a path; a longer path or reshuffle lists
    // make the vector grow.
    bytes.reserve(64 + game.tiles.size() * 4 + game.moves.size() * 8);
    ByteWriter out(bytes);
    for (char c : kMagic) {
        out.u8(static_cast<uint8_t>(c));
    }
    out.u16(kVersion);
    out.u16(static_cast<uint16_t>(game.level.path().size()));
    out.text(game.level.path());
    out.i32(game.level.complexity());
    out.i32(game.level.index());
    out.i32(game.elapsed);
    out.u32(game.layoutTiles);
    out.u64(game.layoutDigest);
    out.u32(static_cast<uint32_t>(game.tiles.size()));
    for (const MSavedTile& tile : game.tiles) {
        out.u8(static_cast<uint8_t>((tile.destroyed ? kDestroyedFlag : 0) | (tile.hinted ? kHintedFlag : 0)));
        out.i8(tile.matchId);
        out.i8(tile.faceId);
        out.u8(static_cast<uint8_t>(tile.variant));
    }
    out.u32(static_cast<uint32_t>(game.moves.size()));
    out.u32(static_cast<uint32_t>(game.doneMoves));
    for (const MMove& move : game.moves) {
        out.u16(static_cast<uint16_t>(move.first));
        out.u16(static_cast<uint16_t>(move.second));
        writeFaces(out, move.beforeReshuffle);
        writeFaces(out, move.afterReshuffle);
    }
    // The hash is computed before its four bytes are appended, so it covers exactly what precedes
    // it.
    out.u32(Fnv1a::hash32(bytes.data(), bytes.size()));
    return bytes;
}

bool MGameFile::read(const uint8_t* data, size_t size, MSavedGame& game, std::string& error) {
    game = MSavedGame();
    // Below four bytes size - 4 would wrap around, so this test must come before the checksum is
    // located.
    if (size < 4 || size > kMaxBytes) {
        error = "it is not a game file";
        return false;
    }
    uint32_t stored = 0;
    ByteReader tail(data + size - 4, 4);
    tail.u32(stored);
    if (stored != Fnv1a::hash32(data, size - 4)) {
        error = "its checksum does not match: the file is damaged";
        return false;
    }
    // The reader ends before the checksum, so any bytes left after the moves are surplus and
    // refuse the file.
    ByteReader in(data, size - 4);
    uint16_t version = 0;
    if (!in.match(kMagic, sizeof kMagic) || !in.u16(version)) {
        error = "it is not a game file";
        return false;
    }
    if (version != kVersion && version != kFirstVersion) {
        error = "it is of another version";
        return false;
    }
    MSavedGame read;
    std::string layoutPath;
    if (!readLevel(in, version, read, layoutPath)) {
        error = "its level is not named as a level or a layout file";
        return false;
    }
    // The order of the operands is the order of the fields in the file, and the first failure
    // stops the reading. readTiles compares its count with layoutTiles, so that has to be filled
    // first.
    if (!in.i32(read.elapsed) || !in.u32(read.layoutTiles) || !in.u64(read.layoutDigest) || read.elapsed < 0 ||
        !readTiles(in, read) || !readMoves(in, read) || in.left() != 0) {
        error = "its contents are cut short or out of range";
        return false;
    }
    // A layout file's level needs the digest, which follows the path in the file, so it is built
    // here and not in readLevel.
    if (!layoutPath.empty()) {
        read.level = LevelId::layoutFile(std::move(layoutPath), read.layoutDigest);
    }
    if (!historyFitsTheTiles(read)) {
        error = "its history does not fit its tiles";
        return false;
    }
    game = std::move(read);
    return true;
}

uint64_t MGameFile::digest(const uint8_t* data, size_t size) {
    return Fnv1a::hash64(data, size);
}
