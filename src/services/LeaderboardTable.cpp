/*
 * Keeps the best scores per leaderboard id in memory and moves them to and from a tab-separated
 * text file. load reads the file and parse sends each good line through post, so stored lines obey
 * the same order and limit as new scores. post changes memory only; a score lasts beyond the
 * program once save has written the whole table.
 */
#include "services/LeaderboardTable.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "progress/AtomicFile.h"

namespace {

// The whole text must be a number that fits the type: "12x", " 12" and an overflowing value are
// all refused.
template <typename Number>
bool parseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::string LeaderboardTable::filePath() {
    return lx::FileUtils::getInstance()->getWritablePath() + kFileName;
}

LeaderboardTable LeaderboardTable::load() {
    LeaderboardTable table;
    std::vector<uint8_t> bytes;
    std::string error;
    const AtomicFile::ReadResult read = AtomicFile::read(filePath(), kMaxFileBytes, bytes, error);
    if (read == AtomicFile::ReadResult::Refused) {
        lx::log("LeaderboardTable: %s; the table starts empty", lx::printable(error).c_str());
    }
    // Any other result leaves the table empty, and only a refusal is logged.
    if (read == AtomicFile::ReadResult::Read) {
        table.parse(std::string(bytes.begin(), bytes.end()));
    }
    return table;
}

void LeaderboardTable::parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        const size_t firstTab = line.find('\t');
        // For "a<TAB>50<TAB>9" the tabs are at 1 and 4, so the score is the 4 - 1 - 1 = 2
        // characters from position 2. A further tab would end up in the time and fail its parsing.
        const size_t secondTab = firstTab == std::string::npos ? firstTab : line.find('\t', firstTab + 1);
        Entry entry;
        if (secondTab == std::string::npos || firstTab == 0 ||
            !parseNumber(line.substr(firstTab + 1, secondTab - firstTab - 1), entry.score) ||
            !parseNumber(line.substr(secondTab + 1), entry.postedAt)) {
            lx::log("LeaderboardTable: damaged line skipped in %s", kFileName);
            continue;
        }
        post(line.substr(0, firstTab), entry.score, entry.postedAt);
    }
}

bool LeaderboardTable::post(const std::string& leaderboardId, int score, int64_t postedAt) {
    // Tabs and line breaks separate fields and lines in the file, so an id holding one could not
    // be read back. Checking before boards is touched keeps a refused id from leaving an empty
    // list.
    if (leaderboardId.empty() || leaderboardId.find_first_of("\t\r\n") != std::string::npos) {
        lx::log("LeaderboardTable: unusable leaderboard id");
        return false;
    }
    std::vector<Entry>& list = boards[leaderboardId];
    // Equal scores keep their order of posting: 700 posted to 900, 700, 500 goes in before 500. A
    // score too low for a full list is added last, cut off again, and still answers true.
    const auto place = std::find_if(list.begin(), list.end(), [score](const Entry& e) { return e.score < score; });
    list.insert(place, Entry{score, postedAt});
    if (list.size() > kKept) {
        list.resize(kKept);
    }
    return true;
}

const std::vector<LeaderboardTable::Entry>& LeaderboardTable::entries(const std::string& leaderboardId) const {
    // Shared empty list, so that an unknown id can also be answered by reference without adding a
    // board.
    static const std::vector<Entry> none;
    const auto found = boards.find(leaderboardId);
    return found == boards.end() ? none : found->second;
}

std::string LeaderboardTable::serialise() const {
    std::string text;
    for (const auto& [id, list] : boards) {
        // Best first, so posting the lines again in file order rebuilds the same list, ties
        // included.
        for (const Entry& entry : list) {
            text += id + "\t" + std::to_string(entry.score) + "\t" + std::to_string(entry.postedAt) + "\n";
        }
    }
    return text;
}

bool LeaderboardTable::save() const {
    if (!GameInfo::mayWriteDataFolder()) {
        return false;  // another program's folder: GameInfo said so once
    }
    const std::string text = serialise();
    std::string error;
    if (!AtomicFile::write(filePath(), std::vector<uint8_t>(text.begin(), text.end()), error)) {
        lx::log("LeaderboardTable: Can not write %s: %s", filePath().c_str(), error.c_str());
        return false;
    }
    return true;
}
