/*
 * Holds one shared set of service values, starting from built-in defaults and overridden line by
 * line from an optional text file. current() creates the set and loads the file on first use;
 * loadFile() feeds each line to applyLine(), which strips comments, splits key from value and
 * leaves the checks to applyValue(). A refused line leaves the earlier value in place, so a partly
 * bad file still yields usable settings.
 */
#include "services/ServiceSettings.h"

#include <charconv>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "progress/AtomicFile.h"

namespace {

std::unique_ptr<ServiceSettings>& installed() {
    static std::unique_ptr<ServiceSettings> settings;
    return settings;
}

// The carriage return counts as blank, so a file with Windows line ends reads the same: getline
// leaves it at the end of each line.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The number must fill the whole text: "10" gives 10, while "10s", an empty text or a value too
// large for int gives none.
std::optional<int> parseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Outside text as a log line shows it: escaped, and cut short when long.
std::string shown(const std::string& text) {
    constexpr size_t kShownLength = 80;
    // The cut comes before the escaping, so the logged text can still run past 80 characters.
    return text.size() <= kShownLength ? lx::printable(text) : lx::printable(text.substr(0, kShownLength)) + "...";
}

// Shares go out to a public network: only a web address may stand there, never a local path or
// another scheme the network's client would open.
bool isWebAddress(const std::string& text) {
    return text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
}

}  // namespace

ServiceSettings& ServiceSettings::current() {
    std::unique_ptr<ServiceSettings>& settings = installed();
    if (!settings) {
        settings = std::make_unique<ServiceSettings>();
        settings->loadFile(lx::FileUtils::getInstance()->getWritablePath() + kFileName);
    }
    return *settings;
}

void ServiceSettings::reset() {
    // Destroys the settings object, so a reference obtained from current() before this must not be
    // used afterwards.
    installed().reset();
}

ServiceSettings::ServiceSettings() : rewards{{"item0", 10}, {"freeitem3", 30}, {"item11", 1}} {}

void ServiceSettings::loadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    const AtomicFile::ReadResult read = AtomicFile::read(path, kMaxFileBytes, bytes, error);
    if (read == AtomicFile::ReadResult::Refused) {
        lx::log("ServiceSettings: %s; the built-in settings stay", lx::printable(error).c_str());
    }
    // A missing file ends here without a log line, since the file is optional.
    if (read != AtomicFile::ReadResult::Read) {
        return;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!applyLine(line)) {
            lx::log("ServiceSettings: %s line %d skipped", lx::printable(path).c_str(), number);
        }
    }
}

bool ServiceSettings::applyLine(const std::string& line) {
    if (line.size() > kMaxLineLength) {
        lx::log("ServiceSettings: a line of %zu characters is longer than the %zu allowed", line.size(),
                kMaxLineLength);
        return false;
    }
    const std::string content = trimmed(line.substr(0, line.find('#')));
    if (content.empty()) {
        return true;
    }
    const size_t equals = content.find('=');
    if (equals == std::string::npos) {
        lx::log("ServiceSettings: no \"=\" in \"%s\"", shown(content).c_str());
        return false;
    }
    const std::string key = trimmed(content.substr(0, equals));
    const std::string value = trimmed(content.substr(equals + 1));
    if (!applyValue(key, value)) {
        lx::log("ServiceSettings: bad value \"%s\" for \"%s\"", shown(value).c_str(), shown(key).c_str());
        return false;
    }
    return true;
}

bool ServiceSettings::applyValue(const std::string& key, const std::string& value) {
    static const std::string rewardPrefix = "reward.";
    // The name after the prefix must have 1 to kMaxNameLength characters. A key outside that range
    // matches none of the cases below either and ends as refused.
    if (key.rfind(rewardPrefix, 0) == 0 && key.size() > rewardPrefix.size() &&
        key.size() - rewardPrefix.size() <= kMaxNameLength) {
        const std::optional<int> amount = parseInt(value);
        if (amount) {
            // Adds a new video name or replaces the amount of a known one; other rewards stay as
            // they are.
            rewards[key.substr(rewardPrefix.size())] = *amount;
        }
        return amount.has_value();
    }
    if (key == "video.seconds") {
        const std::optional<int> seconds = parseInt(value);
        // Whole seconds from 0 to 60 are taken; "2.5" already fails in parseInt.
        if (!seconds || *seconds < 0 || *seconds > 60) {
            return false;
        }
        videoSeconds = static_cast<float>(*seconds);
        return true;
    }
    if (key == "share.link" || key == "share.image") {
        // Only the picture may be empty, which clears it; an empty share link is refused.
        if (value.size() > kMaxAddressLength || (!isWebAddress(value) && !(key == "share.image" && value.empty()))) {
            return false;
        }
        (key == "share.link" ? shareLink : shareImage) = value;
        return true;
    }
    if (key == "leaderboard.id" && !value.empty() && value.size() <= kMaxNameLength) {
        leaderboardId = value;
        return true;
    }
    return false;
}

std::optional<int> ServiceSettings::rewardAmount(const std::string& videoName) const {
    const auto found = rewards.find(videoName);
    if (found == rewards.end()) {
        return std::nullopt;
    }
    return found->second;
}
