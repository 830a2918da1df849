#pragma once

#include <string>

// Sign-in, leaderboards and achievements of the play-games service, reached through the
// platform's static calls into its bridge class. The native side keeps no state; on the
// desktop the bridge class is answered by DesktopGameCenter.
class GameCenter {
public:
    // The leaderboard id used when the settings name none (ServiceSettings::leaderboardId).
    static constexpr const char* kLeaderboardId = "lumarix_total_score";

    static void login();
    static void signIn();
    static void signOut();
    static bool isSignedIn();
    // Always true.
    static bool showScores();
    static void postScore(const std::string& leaderboardId, int score);
    static void clearAllScores();
    // Always true.
    static bool showAchievements();
    static void postAchievement(const std::string& achievementId, int value);
    static void clearAllAchievements();
};
