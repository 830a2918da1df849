#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/MSavedGame.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "play/BoardCamera.h"
#include "play/GameResume.h"
#include "play/MovesLeftDisplay.h"
#include "play/PausableScreen.h"
#include "play/TileCursor.h"
#include "ui/PlaySetup.h"

#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace lx {
class Event;
class Label;
class Menu;
class Ref;
class Scene;
class Touch;
}  // namespace lx
class MyMenuItem;

// The play screen: background, header with the clock and the pause button, the board of tiles
// (panned and zoomed by its BoardCamera), the hint button with its panel and the draining time bar. It
// starts the stored level's board and leads into the pause, help and end-of-level dialogs.
class GameScene : public lx::Layer, public PausableScreen {
public:
    LX_CREATE(GameScene)
    // A play screen made from the set-up; null when the layer cannot be built.
    static GameScene* create(const PlaySetup& setup) { return lx::create<GameScene>(setup); }
    // A new scene holding one new play screen for the stored complexity and level.
    static lx::Scene* createScene();
    // A new scene holding one new play screen made from the set-up: its level is dealt afresh,
    // or its saved game comes back paused.
    static lx::Scene* createScene(const PlaySetup& setup);
    // The play screen of the game the game file holds, paused, when the file is whole and its
    // level's layout is still the one it was dealt on; otherwise null, the file gone (one log line).
    static lx::Scene* createResumedScene();
    // The set-up of the stored complexity and level, dealt afresh.
    static PlaySetup storedLevelSetup();

    ~GameScene() override;
    // The stored level's play screen.
    bool init() override;
    bool init(const PlaySetup& setup);

    // Header, time label, pause and hint buttons, the one-second timer.
    void createGameInterface();
    // The hint panel above the hint button.
    void createShopInterface();
    // The thermometer with its clipped, draining fill.
    void createTemparature();
    // The thermometer's centre height: the middle of the screen, or higher on a screen so short
    // (wider than about 2:1) that its foot would meet the hint button.
    float thermometerY() const;
    // The thermometer's scale: whole, or smaller where the room between the hint button's badge
    // and the header's lower edge is shorter than the bar (it once reached over the pause
    // button at 2560 x 1080).
    float thermometerScale() const;
    // The thermometer's centre x at the right edge, or just beyond it when it has left.
    float thermometerX(bool shown) const;
    // Heights the thermometer keeps between: the hint button's badge (or its foot, beside it)
    // and the resting header.
    float hintBadgeTop() const;
    float hintBottom() const;
    float headerBottom() const;
    bool isThermometerBesideHint() const;
    // The pipes that hold the bar to the right edge show only while it stands there.
    void showBarMounts();
    // The hint panel's scale: whole, or smaller to stay below the header.
    float hintPanelScale() const;

    // The one-second tick of the play clock.
    void onTime(float dt);
    virtual void onTouchesBegan(const std::vector<lx::Touch*>& touches, lx::Event* event);
    virtual void onTouchesMoved(const std::vector<lx::Touch*>& touches, lx::Event* event);
    virtual void onTouchesEnded(const std::vector<lx::Touch*>& touches, lx::Event* event);

    void pauseCallback(lx::Ref* sender);
    // Back to the game; also the closing function of the shop opened from the hint panel.
    void pauseBackToGameCallback();
    void pauseRestartCallback();
    void pauseExitCallback();
    // Closing function of the first-run help dialog.
    void resumeFromHelp();
    // The board's end-of-game callback.
    void levelCompleteCallback();
    void hintCallback(lx::Ref* sender);
    // Take the last pair back / take it again: the undo button, Backspace and Ctrl+Z, Ctrl+Y and
    // Shift+Ctrl+Z. Nothing happens while a dialog or the hint panel is up or tiles still fly.
    void undoCallback(lx::Ref* sender);
    void redoCallback(lx::Ref* sender);
    void shopBuyCallback(lx::Ref* sender);
    void playMusicHint(float dt);

    // Where the game goes to the background: the pause button's rule.
    bool isGamePaused() const override { return paused; }
    void pauseGame() override { pauseCallback(nullptr); }

    // --- read by tests and tools ---
    int getElapsed() const { return elapsed; }
    bool isHintPanelOpen() const { return hintPanelOpen; }
    bool isLevelComplete() const { return levelComplete; }
    bool hasBoard() const { return boardStarted; }
    lx::Node* getBoard() const { return board; }
    lx::Sprite* getBarFill() const { return barFill; }
    lx::Label* getTimeLabel() const { return timeLabel; }
    MyMenuItem* getHintButton() const { return hintButton; }
    lx::Sprite* getThermometer() const { return thermometer; }
    MyMenuItem* getUndoButton() const { return undoButton; }
    const MovesLeftDisplay& getMovesLeft() const { return movesLeft; }
    lx::Sprite* getHintPanel() const { return hintPanel; }
    // The level on the board: for a layout file, with the digest of the layout it dealt.
    const LevelId& getLevel() const { return level; }
    const TileCursor& getTileCursor() const { return cursor; }
    // The zoom limits a pinch, the wheel and the +/- keys keep to.
    float minBoardScale() const;
    static constexpr float kMaxBoardScale = BoardCamera::kMaxScale;

    // Name of the message shown when no level can be started.
    static constexpr const char* kNoLevelMessageName = "GameScene.noLevel";
    // The one-second timer's key.
    static constexpr const char* kTimerKey = "GameScene.onTime";

private:
    void addBackground();
    void coverWithBackground();
    void adaptToVisibleSize(const lx::Size& size);
    void startBoard(const std::optional<MSavedGame>& resume);
    // Writes the game in progress to the game file, at once or on the writer's thread; nothing
    // once it is over or left.
    void saveGame(bool now);
    void forgetGame();
    // Shrinks a board whose outer tiles would leave the play area.
    void keepTilesOnScreen();
    void addTouchListener();
    void addDesktopListeners();
    // The keyboard's way to play: the tile ring and the keys for the screen's buttons.
    void addKeyboardPlay();
    // The board manager's tiles, as the tile ring walks them.
    static TileCursor::Tiles boardTiles();
    // Whether the key was one of the play keys; acts on it.
    bool onPlayKey(lx::KeyCode key, const lx::KeyModifiers& modifiers);
    // F1: the how-to-play board in the middle of a level.
    void openHelpDuringPlay();
    void openFirstRunHelp();
    // When the stored level cannot be started: back where the player came from.
    void leaveBrokenLevel();
    // What the screen shows when not even the first level can be started.
    void showNoLevelMessage();

    void addUndoButton(const lx::Node* logo, const lx::Node* pauseButton);
    void refreshUndoButton();
    bool acceptsUndo() const;
    // After every pair taken, undone or redone.
    void afterMove();
    void setMenusEnabled(bool enabled);
    void openHintPanel();
    void closeHintPanel();
    void fadeHintPanel(bool in);
    void startHintPulse();
    void stopHintPulse();
    void startBarRun();
    void refreshTimeLabel();
    void playEffect(const char* file) const;
    void bringHintIntoView();
    void showTileFaces(bool shown);

    bool paused = false;
    lx::Size visibleSize;
    lx::RefPtr<lx::Texture2D> barTexture;
    lx::Size stencilSize;
    int elapsed = 0;
    int idleSeconds = 0;
    lx::RefPtr<lx::EventListenerTouchAllAtOnce> touchListener;
    lx::RefPtr<lx::EventListenerKeyboard> keyListener;
    lx::RefPtr<lx::EventListenerMouse> wheelListener;
    lx::RefPtr<lx::EventListenerKeyboard> playKeyListener;
    lx::RefPtr<lx::EventListenerMouse> pointerListener;
    bool levelComplete = false;
    LevelId level;
    bool resumed = false;
    MSavedGame savedGame;  // reused by every save
    GameResume gameFile = GameResume::besideProgress();
    bool boardStarted = false;
    lx::Menu* pauseMenu = nullptr;
    lx::Menu* hintMenu = nullptr;
    MyMenuItem* hintButton = nullptr;
    MyMenuItem* undoButton = nullptr;
    lx::Label* timeLabel = nullptr;
    lx::Sprite* board = nullptr;
    lx::Sprite* barFill = nullptr;
    lx::Sprite* header = nullptr;
    lx::Sprite* background = nullptr;
    int sizeListener = 0;
    lx::Sprite* thermometer = nullptr;
    bool hintPanelOpen = false;
    lx::Menu* buyMenu = nullptr;
    lx::Sprite* hintPanel = nullptr;
    BoardCamera camera;
    TileCursor cursor;
    MovesLeftDisplay movesLeft;
};
