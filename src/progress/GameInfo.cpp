/*
 * Keeps the player's progress in one shared object and moves it between memory and the files in
 * the writable folder. The first getInstance() runs init(), which sets defaults, counts the
 * shipped levels, takes the folder lock, reads the progress and own-layout files over the defaults
 * and then fits the lists to the level counts. Getters and setters check their indexes against
 * those lists, so a bad index gives a neutral answer or no change. Both save methods write through
 * AtomicFile and do nothing while another program holds the lock.
 */
#include "progress/GameInfo.h"

#include "common/Utils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "i18n/I18n.h"
#include "progress/AtomicFile.h"
#include "progress/ProgressFile.h"

namespace {

GameInfo* instance = nullptr;

// Complexity 1 and index 0 give level_1_0.umm; the index counts from 0.
std::string layoutFileName(int complexity, int index) {
    return "level_" + Utils::intToStr(complexity) + "_" + Utils::intToStr(index) + ".umm";
}

// Only ever lengthens: a list already at or above count is left as it is.
template <typename List, typename Value>
void padTo(List& list, int count, Value value) {
    while (static_cast<int>(list.size()) < count) {
        list.push_back(value);
    }
}

// A list of 3 entries holds 0 to 2; negative indexes and 3 are refused.
template <typename List>
bool holds(const List& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

}  // namespace

GameInfo* GameInfo::getInstance() {
    if (instance == nullptr) {
        // Assigned before init() runs, so a getInstance() call reached during loading gets this
        // object instead of creating another.
        instance = new GameInfo();
        instance->init();
    }
    return instance;
}

// Looks at the pointer directly, so that asking does not create the store. Only Taken forbids
// writing; Unusable still allows it.
bool GameInfo::mayWriteDataFolder() {
    return instance == nullptr || instance->folderLock.state() != FolderLock::State::Taken;
}

// Needs path to be set, as the lock file's name is built from it. Unusable passes both branches:
// saving stays allowed, but temporary files are left alone because without the lock another writer
// cannot be ruled out.
void GameInfo::takeDataFolder() {
    const FolderLock::State state = folderLock.acquire(path + kLockEnding);
    if (state == FolderLock::State::Taken) {
        lx::log(
            "GameInfo: another Lumarix is using the data folder of %s; this one plays on but saves neither progress "
            "nor the game in progress",
            filePath().c_str());
    }
    if (state == FolderLock::State::Held) {
        removeLeftoverTemporaries();
    }
}

void GameInfo::removeLeftoverTemporaries() const {
    const std::string folder = lx::FileUtils::getInstance()->getWritablePath();
    const std::string stem = std::string(kFileStem);
    for (const std::string& file :
         {stem + kFileEnding, stem + kGameFileEnding, stem + kOwnLayoutsEnding, std::string(kLeaderboardFileName)}) {
        AtomicFile::removeTemporaries(folder + file);
    }
}

// The folder lock is a member and goes with the store. Pointers got earlier from getInstance()
// must not be used after this.
void GameInfo::destroyInstance() {
    delete instance;
    instance = nullptr;
}

bool GameInfo::init() {
    // Assigns the base part only: the saved fields go back to their defaults, while hand-over
    // values such as level and gameTime keep theirs.
    static_cast<ProgressRecord&>(*this) = ProgressRecord{};
    // setLevelsCount() counts on from the values it finds, so they have to start at 0.
    levelCounts = {0, 0, 0};
    setLevelsCount();
    // Must come before the lock and both loads, which build their file names from it.
    path = lx::FileUtils::getInstance()->getWritablePath() + kFileStem;
    takeDataFolder();
    loadFromFile();
    loadOwnLayoutResults();
    // Padding follows loading because the file may bring lists shorter than the level counts, and
    // the last levels are checked once the stored ones are in.
    padListsToLevelCounts();
    forgetMissingLastLevels();
    return true;
}

void GameInfo::setLevelsCount() {
    auto* files = lx::FileUtils::getInstance();
    for (int c = 0; c < kComplexityCount; ++c) {
        // The count so far is also the next index to try: with files 0, 1 and 3 present it stops
        // at 2, and file 3 is not counted.
        while (files->isFileExist(layoutFileName(c, levelCounts[c]))) {
            ++levelCounts[c];
        }
    }
}

int GameInfo::getLevelCount(int complexity) const {
    return complexity >= 0 && complexity < kComplexityCount ? levelCounts[complexity] : 0;
}

bool GameInfo::isLevelIndex(int complexity, int level, const char* operation) const {
    // The complexity is tested first because it indexes the arrays. All three lists are tested, as
    // their lengths may differ after a load.
    if (complexity >= 0 && complexity < kComplexityCount && holds(boughtLevels[complexity], level) &&
        holds(bestTimes[complexity], level) && holds(stars[complexity], level)) {
        return true;
    }
    lx::log("GameInfo: %s of complexity %d level %d is outside the lists", operation, complexity, level);
    return false;
}

bool GameInfo::isLevelBought(int complexity, int level) const {
    return isLevelIndex(complexity, level, "isLevelBought") && boughtLevels[complexity][level];
}

bool GameInfo::buyLevel(int complexity, int level) {
    // Coins are compared first, so a purchase the player cannot afford logs nothing. With 3 coins
    // the level opens and 0 remain; with 2 nothing changes.
    if (coins < kLevelPrice || !isLevelIndex(complexity, level, "buyLevel")) {
        return false;
    }
    boughtLevels[complexity][level] = true;
    coins -= kLevelPrice;
    return true;
}

bool GameInfo::isBgBought(int background) const {
    return holds(boughtBgs, background) && boughtBgs[background];
}

// Takes no coins, and an unknown background is ignored without a log line.
void GameInfo::buyBg(int background) {
    if (holds(boughtBgs, background)) {
        boughtBgs[background] = true;
    }
}

bool GameInfo::isTileBought(int tileSet) const {
    return holds(boughtTiles, tileSet) && boughtTiles[tileSet];
}

int GameInfo::getLevelBestTime(int complexity, int level) const {
    return isLevelIndex(complexity, level, "getLevelBestTime") ? static_cast<int>(bestTimes[complexity][level]) : 0;
}

void GameInfo::setLevelBestTime(int complexity, int level, int seconds) {
    if (isLevelIndex(complexity, level, "setLevelBestTime")) {
        bestTimes[complexity][level] = static_cast<uint32_t>(seconds);
    }
}

int GameInfo::getLevelStars(int complexity, int level) const {
    return isLevelIndex(complexity, level, "getLevelStars") ? static_cast<int>(stars[complexity][level]) : 0;
}

void GameInfo::setLevelStars(int complexity, int level, int starCount) {
    if (isLevelIndex(complexity, level, "setLevelStars")) {
        stars[complexity][level] = static_cast<uint32_t>(starCount);
    }
}

void GameInfo::saveToFile() {
    if (folderLock.state() == FolderLock::State::Taken) {
        return;
    }
    const std::string fileName = filePath();
    // The language is not part of the record; it is fetched from I18n at each save.
    const auto bytes = ProgressFile::write(*this, I18n::getInstance()->getLanguage());
    std::string error;
    if (!AtomicFile::write(fileName, bytes, error)) {
        lx::log("GameInfo: Can not create file %s (%s)", fileName.c_str(), error.c_str());
    }
}

void GameInfo::saveOwnLayoutResults() {
    // The second condition keeps a results file of another version from being overwritten.
    if (folderLock.state() == FolderLock::State::Taken || ownLayoutsOfOtherVersion) {
        return;
    }
    std::string error;
    if (!AtomicFile::write(ownLayoutsPath(), ownLayouts.toBytes(), error)) {
        lx::log("GameInfo: Can not create file %s (%s)", ownLayoutsPath().c_str(), error.c_str());
    }
}

void GameInfo::loadOwnLayoutResults() {
    // Both are reset first, so a missing or refused file leaves empty results that may be saved.
    ownLayouts = OwnLayoutResults();
    ownLayoutsOfOtherVersion = false;
    std::vector<uint8_t> bytes;
    std::string error;
    // Allows 16 times the progress file's limit, which is 16 MiB.
    const AtomicFile::ReadResult read = AtomicFile::read(ownLayoutsPath(), kMaxFileBytes * 16, bytes, error);
    if (read == AtomicFile::ReadResult::Missing) {
        return;  // no own layout finished yet
    }
    if (read == AtomicFile::ReadResult::Refused) {
        lx::log("GameInfo: %s; the own layouts' results start empty", error.c_str());
        return;
    }
    switch (ownLayouts.read(bytes.data(), bytes.size())) {
        case OwnLayoutResults::ReadResult::Read:
            break;
        case OwnLayoutResults::ReadResult::OtherVersion:
            ownLayoutsOfOtherVersion = true;
            lx::log("GameInfo: %s is of another version; it is kept, and this game records no own layout's result",
                    ownLayoutsPath().c_str());
            break;
        case OwnLayoutResults::ReadResult::Damaged:
            lx::log("GameInfo: %s is damaged; the own layouts' results start empty", ownLayoutsPath().c_str());
            break;
    }
}

void GameInfo::loadFromFile() {
    const std::string fileName = filePath();
    std::string error;
    const AtomicFile::ReadResult read = AtomicFile::read(fileName, kMaxFileBytes, fileBytes, error);
    if (read == AtomicFile::ReadResult::Missing) {
        lx::log("GameInfo: Can not open file %s", fileName.c_str());
        return;
    }
    if (read == AtomicFile::ReadResult::Refused) {
        lx::log("GameInfo: %s; the progress starts from the defaults and the next save replaces it", error.c_str());
        return;
    }
    loadv1();
    // clear() alone would keep the capacity; shrink_to_fit() asks for the memory back too.
    fileBytes.clear();
    fileBytes.shrink_to_fit();
}

void GameInfo::loadv1() {
    const auto result = ProgressFile::read(fileBytes.data(), fileBytes.size(), *this);
    // Without an accepted version the remaining results are not looked at. The reports below are
    // independent, so one file can cause several of them.
    if (!result.versionAccepted) {
        lx::log(
            "GameInfo: %s is too short to hold a version or holds another one; the progress starts from the "
            "defaults and the next save replaces it",
            filePath().c_str());
        return;
    }
    if (result.cutShort) {
        lx::log("GameInfo: %s ends early; what was whole is kept and the rest keeps its defaults", filePath().c_str());
    }
    if (result.rejectedFields > 0) {
        lx::log("GameInfo: %d stored choices in %s are out of range; they keep their defaults", result.rejectedFields,
                filePath().c_str());
    }
    if (result.clampedCounters > 0) {
        lx::log("GameInfo: %d counters in %s are out of range; they are brought into it", result.clampedCounters,
                filePath().c_str());
    }
    if (result.languageState == ProgressFile::Language::Rejected) {
        lx::log("GameInfo: the language bytes in %s are not a language code; the device language stays",
                filePath().c_str());
    }
    // Any other state leaves the current language alone.
    if (result.languageState == ProgressFile::Language::Accepted) {
        I18n::getInstance()->setLanguage(result.language);
    }
}

// A list of 40 entries with 45 levels present gains 5 unfinished, unbought ones. This is what lets
// isLevelIndex() accept every counted level.
void GameInfo::padListsToLevelCounts() {
    for (int c = 0; c < kComplexityCount; ++c) {
        padTo(bestTimes[c], levelCounts[c], 0u);
        padTo(stars[c], levelCounts[c], 0u);
        padTo(boughtLevels[c], levelCounts[c], false);
    }
}

void GameInfo::forgetMissingLastLevels() {
    for (int c = 0; c < kComplexityCount; ++c) {
        // With 45 levels, a last level of 44 stays and 45 becomes 0. When no layout was found for
        // a complexity, the stored value is kept.
        if (levelCounts[c] > 0 && lastLevel[c] >= levelCounts[c]) {
            lastLevel[c] = 0;
        }
    }
}
