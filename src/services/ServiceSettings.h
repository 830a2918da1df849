#pragma once

#include <map>
#include <optional>
#include <string>

#include "services/GameCenter.h"

// The values the outside services are set up with: what each rewarded video pays, how long the
// desktop's stand-in video runs, the share link and picture, the leaderboard id. Built-in
// defaults, overridden by the optional file "services.cfg" in the writable folder, one
// "key = value" a line ("#" starts a comment):
//   reward.item0 = 10        video.seconds = 3
//   share.link = https://…   share.image = https://…   leaderboard.id = …
class ServiceSettings {
public:
    static constexpr const char* kFileName = "services.cfg";
    // Length limits, far above any real value: a share address, a video or leaderboard name, a
    // line, and the whole file (a larger file, or anything but a regular file, is not read).
    static constexpr size_t kMaxAddressLength = 2048;
    static constexpr size_t kMaxNameLength = 128;
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    // The settings in use; read from the writable folder on the first call.
    static ServiceSettings& current();
    // Forgets the settings in use: the next current() reads the file again.
    static void reset();

    // The built-in values.
    ServiceSettings();
    // Reads path over the current values; a missing file changes nothing, a bad line is logged
    // and skipped, a file beyond kMaxFileBytes or not a regular one is logged and not read.
    void loadFile(const std::string& path);
    // Applies one "key = value" line; false (and a log line) when it cannot be used.
    bool applyLine(const std::string& line);

    // What the video of that name pays; none for a name the service does not know.
    std::optional<int> rewardAmount(const std::string& videoName) const;
    void setRewardAmount(const std::string& videoName, int amount) { rewards[videoName] = amount; }

    float videoSeconds = 3.0f;
    // The store page a share points to.
    std::string shareLink = "https://play.google.com/store/apps/details?id=com.orvel.lumarix";
    // The picture a share shows; empty lets the network take the store page's own picture.
    std::string shareImage;
    // The one leaderboard every level end posts the total score to.
    std::string leaderboardId = GameCenter::kLeaderboardId;

private:
    bool applyValue(const std::string& key, const std::string& value);
    std::map<std::string, int> rewards;
};
