package com.tavesh.GooglePlayServicesBridge;

// Stands in for the app's play-games bridge: records each static call the native side makes,
// as "name(arguments)", for the test to read back.
public final class GameCenter {
    private static final StringBuilder calls = new StringBuilder();
    private static boolean signedIn = false;

    private GameCenter() {}

    private static void record(String call) {
        calls.append(call).append('\n');
    }

    public static String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }

    public static void login() {
        signedIn = true;
        record("login()");
    }

    public static void logout() {
        signedIn = false;
        record("logout()");
    }

    public static boolean isSignedIn() {
        record("isSignedIn()");
        return signedIn;
    }

    public static void leaderboardsShow() {
        record("leaderboardsShow()");
    }

    public static void postScore(String leaderboardId, int score) {
        record("postScore(" + leaderboardId + "," + score + ")");
    }

    public static void clearAllScores() {
        record("clearAllScores()");
    }

    public static void achievementsShow() {
        record("achievementsShow()");
    }

    public static void postAchivment(String achievementId, int value) {
        record("postAchivment(" + achievementId + "," + value + ")");
    }

    public static void clearAllAchievements() {
        record("clearAllAchievements()");
    }

    public static void note(String text) {
        record("note(" + text + ")");
    }

    public static void fail() {
        record("fail()");
        throw new IllegalStateException("the bridge failed");
    }
}
