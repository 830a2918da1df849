#pragma once

#include <string>

// Sign-in, leaderboards and achievements of the play-games service, reached through the
// platform's static calls into its bridge class. The native side keeps no state.
class GameCenter {
public:
    // The one leaderboard every level end posts the total score to.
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
