#pragma once

#include "board/MSavedGame.h"
#include "progress/GameInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game file: the game in progress, beside the progress file in the writable folder
// ("com.orvel.lumarix.game"), replaced atomically as the progress file is, so that a kill or a
// power cut leaves the old game or the new one, never half of one.
class GameResume {
public:
    static constexpr const char* kFileEnding = GameInfo::kGameFileEnding;

    explicit GameResume(std::string path) : path_(std::move(path)) {}
    // The game file beside the progress store's file.
    static GameResume besideProgress();

    // Nothing below writes or removes while another program holds the data folder.

    // Writes the game now; false, with one log line, when the disk refuses. For the moments the
    // program may end right after (quit, background, pause).
    bool save(const MSavedGame& game);
    // Makes the file's bytes now and leaves the writing to GameFileWriter's thread: what a
    // frame that took a pair can afford. A failure is logged at the next save or removal.
    void saveSoon(const MSavedGame& game);
    // The game in the file. Nothing when there is no file; a file that is damaged, of another
    // version, not a regular file or with a play time beyond the progress store's is ignored
    // with one log line and removed.
    std::optional<MSavedGame> load();
    // Removes the file, when there is one, and drops a write of it still waiting: the game it
    // held is over.
    void remove() const;
    // Ignores the file for a reason found above it (the level is gone or its layout changed):
    // one log line, and the file goes.
    void discard(const std::string& reason) const;

    const std::string& path() const { return path_; }

private:
    void reportBackgroundFailure() const;

    std::string path_;
    std::vector<uint8_t> bytes_;  // kept between saves: a save allocates nothing once warm
};
