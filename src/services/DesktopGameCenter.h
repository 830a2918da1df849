#pragma once

namespace lx {
class DesktopNativeCall;
}

// Answers the play-games bridge class's static methods on the desktop: sign-in is a flag,
// posted totals go to the local LeaderboardTable, and the leaderboard screen is an overlay
// over the running scene.
class DesktopGameCenter {
public:
    DesktopGameCenter() = delete;

    // Puts this class's handlers under the bridge class path (replacing older ones).
    static void registerHandlers(lx::DesktopNativeCall& desktop);
    // Back to signed out (tests).
    static void signOut();
};
