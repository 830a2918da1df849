#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "progress/GameInfo.h"

// The desktop's own leaderboards, kept in "leaderboard.txt" in the writable folder: per
// leaderboard id the best posted totals, one "id<TAB>score<TAB>unix seconds" line each.
class LeaderboardTable {
public:
    static constexpr const char* kFileName = GameInfo::kLeaderboardFileName;
    // Entries kept per leaderboard.
    static constexpr size_t kKept = 10;
    // A larger file (a real one holds a few lines), or anything but a regular file, is not read.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    struct Entry {
        int score = 0;
        int64_t postedAt = 0;
    };

    // The table in the writable folder; a damaged line is logged and skipped, a file that is
    // not a regular one of at most kMaxFileBytes is logged and not read.
    static LeaderboardTable load();
    static std::string filePath();

    // Adds the score, best first, keeping kKept; an id with a tab or line break is refused.
    bool post(const std::string& leaderboardId, int score, int64_t postedAt);
    // Writes the table back; false (and a log line) when the file cannot be replaced.
    bool save() const;
    void clear() { boards.clear(); }

    const std::vector<Entry>& entries(const std::string& leaderboardId) const;
    std::string serialise() const;
    // Reads lines as serialise writes them over an empty table.
    void parse(const std::string& text);

private:
    std::map<std::string, std::vector<Entry>> boards;
};
