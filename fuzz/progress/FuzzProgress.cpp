// Any bytes as a progress file: the reader must not crash, must not grow a list beyond the
// bytes given, must keep the counters in range, and what it keeps must survive a save and a
// fresh load unchanged.
#include <cstdint>
#include <cstdlib>

#include "progress/ProgressFile.h"

namespace {

std::size_t entryCount(const ProgressRecord& r) {
    std::size_t n = r.boughtBgs.size() + r.boughtTiles.size();
    for (int c = 0; c < ProgressRecord::kComplexityCount; ++c) {
        n += r.bestTimes[c].size() + r.stars[c].size() + r.boughtLevels[c].size();
    }
    return n;
}

bool sameSaved(const ProgressRecord& a, const ProgressRecord& b) {
    return a.hints == b.hints && a.score == b.score && a.coins == b.coins && a.tileSet == b.tileSet &&
           a.background == b.background && a.complexity == b.complexity && a.lastLevel == b.lastLevel &&
           a.firstRun == b.firstRun && a.soundOn == b.soundOn && a.bestTimes == b.bestTimes && a.stars == b.stars &&
           a.boughtLevels == b.boughtLevels && a.boughtBgs == b.boughtBgs && a.boughtTiles == b.boughtTiles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProgressRecord loaded;
    const std::size_t defaultEntries = entryCount(loaded);
    const auto result = ProgressFile::read(data, size, loaded);
    if (entryCount(loaded) > defaultEntries + size) {
        std::abort();
    }
    if (loaded.hints < 0 || loaded.hints > ProgressRecord::kMaxHints || loaded.coins < 0 ||
        loaded.coins > ProgressRecord::kMaxCoins || loaded.score < 0 || loaded.score > ProgressRecord::kMaxScore) {
        std::abort();  // a counter the game would use out of range
    }
    const std::string language =
        result.languageState == ProgressFile::Language::Accepted ? result.language : std::string("en");
    if (!ProgressFile::isLanguageCode(language)) {
        std::abort();
    }
    const auto saved = ProgressFile::write(loaded, language);
    ProgressRecord reloaded;
    const auto again = ProgressFile::read(saved.data(), saved.size(), reloaded);
    if (!again.versionAccepted || again.cutShort || again.language != language || !sameSaved(loaded, reloaded)) {
        std::abort();
    }
    return 0;
}
