/*
 * Forwards each request by method name to the bridge class; only isSignedIn reads an answer back.
 * On the desktop the same strings pick the handlers DesktopGameCenter registers, so a name changed
 * here must change there too.
 */
#include "services/GameCenter.h"

#include "services/GameCenterCalls.h"

using namespace helper::gamecenter;

void GameCenter::login() {
    callStaticVoidMethod("login");
}

void GameCenter::signIn() {
    callStaticVoidMethod("login");
}

void GameCenter::signOut() {
    callStaticVoidMethod("logout");
}

bool GameCenter::isSignedIn() {
    return callStaticBoolMethod("isSignedIn");
}

bool GameCenter::showScores() {
    callStaticVoidMethod("leaderboardsShow");
    // Says only that the call was made: without a running scene the desktop shows nothing and this
    // is still true.
    return true;
}

void GameCenter::postScore(const std::string& leaderboardId, int score) {
    callStaticVoidMethodWithStringAndInt("postScore", leaderboardId, score);
}

void GameCenter::clearAllScores() {
    callStaticVoidMethod("clearAllScores");
}

bool GameCenter::showAchievements() {
    callStaticVoidMethod("achievementsShow");
    return true;
}

void GameCenter::postAchievement(const std::string& achievementId, int value) {
    // The bridge class spells the method this way.
    callStaticVoidMethodWithStringAndInt("postAchivment", achievementId, value);
}

void GameCenter::clearAllAchievements() {
    callStaticVoidMethod("clearAllAchievements");
}
