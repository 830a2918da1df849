#pragma once

#include <cstdint>
#include <string>

// Which level a game is played on, as everything that keeps one names it: a shipped level by its
// complexity and its index in that complexity, a layout file of the player's own by its path and
// the digest of the layout it holds (the same path with other contents is another level).
class LevelId {
public:
    // The file ending of a layout file.
    static constexpr const char* kLayoutEnding = ".umm";

    LevelId() = default;
    static LevelId shipped(int complexity, int index);
    // path: the file as the player names it, usually ending in kLayoutEnding.
    static LevelId layoutFile(std::string path, uint64_t digest);

    bool isShipped() const { return path_.empty(); }
    // Of a shipped level; 0 for a layout file.
    int complexity() const { return complexity_; }
    int index() const { return index_; }
    // Of a layout file; empty and 0 for a shipped level.
    const std::string& path() const { return path_; }
    uint64_t digest() const { return digest_; }

    // The name the board reads the layout by, without its ending: "level_" + complexity + "_" +
    // index for a shipped level, the path less kLayoutEnding for a layout file.
    std::string layoutName() const;
    // For log lines: "1:3" or the path.
    std::string describe() const;

    bool operator==(const LevelId&) const = default;

private:
    int complexity_ = 0;
    int index_ = 0;
    std::string path_;
    uint64_t digest_ = 0;
};
