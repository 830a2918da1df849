#include "services/GameCenter.h"

#include "engine/Log.h"

// The desktop has no play-games service: each request is logged and goes no further.

void GameCenter::login() {
    lx::log("GameCenter: login");
}

void GameCenter::signIn() {
    lx::log("GameCenter: signIn");
}

void GameCenter::signOut() {
    lx::log("GameCenter: signOut");
}

bool GameCenter::isSignedIn() {
    return false;
}

bool GameCenter::showScores() {
    lx::log("GameCenter: showScores");
    return true;
}

void GameCenter::postScore(const std::string& leaderboardId, int score) {
    lx::log("GameCenter: postScore %s %d", leaderboardId.c_str(), score);
}

void GameCenter::clearAllScores() {
    lx::log("GameCenter: clearAllScores");
}

bool GameCenter::showAchievements() {
    lx::log("GameCenter: showAchievements");
    return true;
}

void GameCenter::postAchievement(const std::string& achievementId, int value) {
    lx::log("GameCenter: postAchievement %s %d", achievementId.c_str(), value);
}

void GameCenter::clearAllAchievements() {
    lx::log("GameCenter: clearAllAchievements");
}
