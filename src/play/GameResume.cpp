/*
 * Keeps the game in progress in one file and reads it back. save() writes on the caller's thread
 * after cancelling the background writer, while saveSoon() makes the bytes and hands them to that
 * writer. load() takes the file through the read, the parse and a play time limit, and a file that
 * fails one of them goes through discard() to remove().
 */
#include "play/GameResume.h"

#include <cstdio>
#include <utility>

#include "board/MGameFile.h"
#include "engine/Log.h"
#include "play/GameFileWriter.h"
#include "progress/AtomicFile.h"
#include "progress/GameInfo.h"

GameResume GameResume::besideProgress() {
    return GameResume(GameInfo::getInstance()->path + kFileEnding);
}

bool GameResume::save(const MSavedGame& game) {
    if (!GameInfo::mayWriteDataFolder()) {
        return false;  // GameInfo said so once at the start
    }
    // An older write still waiting or in flight could otherwise land after this one and replace
    // the newer game.
    GameFileWriter::shared().cancel(path_);
    // cancel() has waited for a write in flight, so its failure is ready to be logged here.
    reportBackgroundFailure();
    bytes_ = MGameFile::write(game);
    std::string error;
    if (!AtomicFile::write(path_, bytes_, error)) {
        lx::log("GameResume: the game could not be kept in %s (%s)", path_.c_str(), error.c_str());
        return false;
    }
    return true;
}

void GameResume::saveSoon(const MSavedGame& game) {
    if (!GameInfo::mayWriteDataFolder()) {
        return;
    }
    reportBackgroundFailure();
    GameFileWriter::shared().write(path_, MGameFile::write(game));
}

void GameResume::reportBackgroundFailure() const {
    const std::string error = GameFileWriter::shared().takeError();
    if (!error.empty()) {
        lx::log("GameResume: the game could not be kept in %s (%s)", path_.c_str(), error.c_str());
    }
}

std::optional<MSavedGame> GameResume::load() {
    std::string error;
    switch (AtomicFile::read(path_, MGameFile::kMaxBytes, bytes_, error)) {
        case AtomicFile::ReadResult::Missing:
            return std::nullopt;
        case AtomicFile::ReadResult::Refused:
            discard(error);
            return std::nullopt;
        case AtomicFile::ReadResult::Read:
            break;
    }
    MSavedGame game;
    const bool read = MGameFile::read(bytes_.data(), bytes_.size(), game, error);
    bytes_.clear();
    bytes_.shrink_to_fit();  // a long history's bytes are not kept for the whole game
    if (!read) {
        discard(error);
        return std::nullopt;
    }
    // A play time equal to the limit still loads: GameScene's clock stops at that value and can be
    // saved there.
    if (game.elapsed > ProgressRecord::kMaxSeconds) {
        discard("its play time of " + std::to_string(game.elapsed) + " seconds is beyond any game's");
        return std::nullopt;
    }
    return game;
}

void GameResume::remove() const {
    if (!GameInfo::mayWriteDataFolder()) {
        return;  // the file is the other program's game
    }
    // Without this, a write in flight could put the file back after its removal.
    GameFileWriter::shared().cancel(path_);
    reportBackgroundFailure();
    std::remove(path_.c_str());
}

void GameResume::discard(const std::string& reason) const {
    lx::log("GameResume: the saved game in %s is ignored%s: %s", path_.c_str(),
            GameInfo::mayWriteDataFolder() ? " and removed" : "", reason.c_str());
    remove();
}
