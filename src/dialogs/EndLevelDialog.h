#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "board/MyLayoutsShelf.h"
#include "dialogs/BaseDialog.h"
#include "engine/EventListener.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"
#include "services/FacebookListener.h"

// The board shown when the last pair of a level is gone. Building it grades the game once:
// level score and crowns from the time against the target, coins, total score to the
// leaderboard, best stars and best time, one save. It shows the crowns with a praise line and
// a thermometer marked with the crown ranges, this game's time and the best time, and offers
// the next level, closing and sharing.
class EndLevelDialog : public BaseDialog, public FacebookListener {
public:
    LX_CREATE(EndLevelDialog)
    // For a game that is no level of the lists: graded and shown like any game, but the store
    // keeps its coins, score, crowns and best times, nothing is saved or posted, and next leads
    // to the main menu.
    static EndLevelDialog* createForTrial();
    // For a layout file of the player's own, known by its file name and digest: a trial as above,
    // but its best time and crowns are kept in the own layouts' results and saved.
    static EndLevelDialog* createForOwnLayout(const std::string& file, uint64_t digest);

    EndLevelDialog() = default;

    // Where a share points and the picture it shows are settings (ServiceSettings).
    static constexpr const char* kShareTitle = "Lumarix";
    static constexpr const char* kShareText = "Lumarix. Hi! Look at my new high score! #lumarix";

    ~EndLevelDialog() override;
    // Grades the game, changes and saves the progress, builds the board.
    bool init() override;

    // Brings the touched time marker to the front; declines unless both markers exist.
    bool onTouchBegan(lx::Touch* touch, lx::Event* event);

    // The social network's answers: a finished login goes on with the share; a share that
    // went through removes the share button.
    void onLogin(bool loggedIn, const std::string& message) override;
    void onSharedSuccess(const std::string& message) override;

    // Title, ornaments, next and share buttons.
    void createEndLevelInterface();
    // The three crowns, lit and sparkling up to `stars`, and the praise line.
    void createStars(int stars);
    // The thermometer with its fill, range marks and time markers; records a new best time.
    void createTemparature();

    // Close button: click sound, hide; the opener's closing function runs after the fly-out.
    void menuCallback(lx::Ref* sender);
    // Next button: the next open level of the complexity (for an own layout: the next file of
    // the layouts folder that can be played), or the main menu.
    void nextCallback(lx::Ref* sender);
    // Share button: log in first when needed, then share.
    void shareCallback(lx::Ref* sender);

    int getLevelScore() const { return levelScore; }
    float getTimeRatio() const { return timeRatio; }
    lx::Sprite* getScoreMarker() const { return scoreMarker; }
    lx::Sprite* getBestMarker() const { return bestMarker; }
    lx::Sprite* getThermometer() const { return thermometer; }
    lx::Menu* getShareMenu() const { return shareMenu; }

protected:
    lx::Size boardSize;
    // Plain white pixels of the tube's size, tinted with the bar colour.
    lx::RefPtr<lx::Texture2D> fillTexture;
    // This game's time; none when the game set a new best time.
    lx::Sprite* scoreMarker = nullptr;
    // The best time; none when there is no best time of at least 1 s.
    lx::Sprite* bestMarker = nullptr;
    lx::Sprite* thermometer = nullptr;
    lx::Menu* shareMenu = nullptr;
    std::array<float, 4> gradeLimits{};
    int32_t levelScore = 0;
    float timeRatio = 0.0f;
    lx::RefPtr<lx::EventListenerTouchOneByOne> touchListener;
    // False for a trial game: nothing of the store changes.
    bool recordsProgress = true;
    // Set for an own layout: the identity its result is kept under.
    bool recordsOwnLayout = false;
    std::string ownLayoutFile;
    uint64_t ownLayoutDigest = 0;
    int ownLayoutBestBefore = 0;

private:
    // The own layout's stored best time; 0 when it has none.
    int bestOwnLayoutTime() const;
    // The playable file after the own layout just played in the layouts folder's order, as the
    // level selection lists it; nothing at the end or for a file played from elsewhere.
    std::optional<MyLayoutFile> nextOwnLayout() const;
    // Score, leaderboard, services, crowns, coins and best stars; returns the crowns earned.
    int gradeGame();
    // The tube with its clipped fill, in the thermometer.
    void addThermometerFill();
    // The three crown ranges along the bar's left side.
    void addRangeMarkers(const lx::Rect& bar);
    // A time marker on the bar's right side at the height of `ratio`.
    lx::Sprite* addTimeMarker(const lx::Rect& bar, const char* frame, bool mirrored, const std::string& key,
                              int seconds, float ratio);
    // Asks for the publish permission and shares the fixed message.
    void sharePost();
};
