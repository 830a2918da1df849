/*
 * Supplies the handlers that answer the bridge class's method names on the desktop. Posting and
 * showing load the score table afresh each time, so no copy stays in memory; the sign-in flag is
 * the only state held here, and neither of the two looks at it. The names registered must match
 * the strings GameCenter passes.
 */
#include "services/DesktopGameCenter.h"

#include <ctime>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NativeCall.h"
#include "engine/Scene.h"
#include "services/GameCenterCalls.h"
#include "services/LeaderboardOverlay.h"
#include "services/LeaderboardTable.h"
#include "services/ServiceSettings.h"

namespace {

// Lives outside the handlers, so registering them again before a bridge call does not sign the
// player out.
bool signedIn = false;

// The arguments follow the call's signature, text then number; std::get throws if a type differs.
void postScore(const lx::NativeArgs& args) {
    const std::string& id = std::get<std::string>(args[0]);
    const int score = std::get<int>(args[1]);
    LeaderboardTable table = LeaderboardTable::load();
    // A score that post turns down is neither saved nor logged.
    if (table.post(id, score, static_cast<int64_t>(std::time(nullptr))) && table.save()) {
        // The desktop's record of what a device would have sent to the service.
        lx::log("DesktopGameCenter: postScore %s %d", id.c_str(), score);
    }
}

void showLeaderboard() {
    lx::Scene* scene = lx::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildByName(LeaderboardOverlay::kNodeName) != nullptr) {
        return;
    }
    const LeaderboardTable table = LeaderboardTable::load();
    LeaderboardOverlay* overlay = LeaderboardOverlay::create(table.entries(ServiceSettings::current().leaderboardId));
    if (overlay != nullptr) {
        scene->addChild(overlay, LeaderboardOverlay::kZOrder);
    }
}

void clearScores() {
    // Starts from a new table instead of the stored one, so no loaded entries are written back.
    LeaderboardTable table;
    table.save();
}

}  // namespace

void DesktopGameCenter::signOut() {
    signedIn = false;
}

void DesktopGameCenter::registerHandlers(lx::DesktopNativeCall& desktop) {
    const std::string path = helper::gamecenter::kClassPath;
    desktop.registerVoidMethod(path, "login", [](const lx::NativeArgs&) { signedIn = true; });
    desktop.registerVoidMethod(path, "logout", [](const lx::NativeArgs&) { signedIn = false; });
    desktop.registerBooleanMethod(path, "isSignedIn", [](const lx::NativeArgs&) { return signedIn; });
    desktop.registerVoidMethod(path, "leaderboardsShow", [](const lx::NativeArgs&) { showLeaderboard(); });
    desktop.registerVoidMethod(path, "postScore", postScore);
    desktop.registerVoidMethod(path, "clearAllScores", [](const lx::NativeArgs&) { clearScores(); });
    desktop.registerVoidMethod(path, "achievementsShow", [](const lx::NativeArgs&) {
        lx::log("DesktopGameCenter: no achievements on the desktop");
    });
    // Accepted and dropped: nothing is kept or logged.
    desktop.registerVoidMethod(path, "postAchivment", [](const lx::NativeArgs&) {});
    desktop.registerVoidMethod(path, "clearAllAchievements", [](const lx::NativeArgs&) {});
}
