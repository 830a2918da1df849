#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/LevelId.h"
#include "dialogs/BaseDialog.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"
#include "menus/AppearanceChooser.h"
#include "menus/LevelTable.h"
#include "menus/SelectGameTutorial.h"
#include "ui/MyMenuItem.h"

// The road into every game, opened by the main menu's play button: the player's coins, the
// complexity tabs with the level table, the background and tile-set choosers and the play
// button; on the very first run a tutorial guides through it. Play hands the choices to the
// progress store and the tile-set configuration and fades to the play screen; the buy and
// add-coins buttons close the dialog and open the shop through `openShop`, and so does a
// level's buy button with too few coins, after the coin count has shaken.
class SelectGameDialog : public BaseDialog {
public:
    LX_CREATE(SelectGameDialog)

    SelectGameDialog() = default;
    ~SelectGameDialog() override;

    bool init() override;

    bool onTouchBegan(lx::Touch* touch, lx::Event* event);
    void onTouchMoved(lx::Touch* touch, lx::Event* event);
    void onTouchEnded(lx::Touch* touch, lx::Event* event);

    // Title, coin icon and coin count.
    void createTitle();
    // The two choosers, the play button and the add-coins button.
    void createAppearanceInterface();
    // Slide a chooser to an item and record it in the store (not saved).
    void updateBG(int background);
    void updateTiles(int tileSet);
    void createTutorial();

    // Close button.
    void backCallback(lx::Ref* sender);
    // Play: starts the chosen level, or shakes the chooser that shows an unavailable item.
    void playCallback(lx::Ref* sender);
    // Add-coins and the choosers' buy buttons: close, then the shop 0.4 s later.
    void buyCallback(lx::Ref* sender);
    void scheduleBuyCallback(float elapsed);
    // A level's buy with too few coins: the coin count shakes, then the dialog closes into the
    // shop with its coins offer marked. Coins and progress stay as they are.
    void askForCoins();

    // Set by the owner after create: opens the shop over the owner's screen, with its coins
    // offer marked when the player came for coins.
    std::function<void(bool markCoins)> openShop;

    LevelTable* getLevelTable() const { return levelTable; }
    // The layouts folder changed (files were brought in): the own layouts' row lists it anew.
    void reloadMyLayouts() { levelTable->reloadMyLayouts(); }
    AppearanceChooser* getBackgroundChooser() const { return bgChooser; }
    AppearanceChooser* getTileSetChooser() const { return tileChooser; }
    SelectGameTutorial* getTutorial() const { return tutorial; }
    lx::Label* getCoinLabel() const { return coinLabel; }
    float getTitleLeft() const { return titleLeft; }
    MyMenuItem* getPlayItem() const { return playItem; }
    lx::Menu* getPlayMenu() const { return playMenu; }
    lx::Menu* getBackMenu() const { return backMenu; }
    lx::Menu* getAddCoinsMenu() const { return addCoinsMenu; }
    const std::vector<lx::Vec2>& getTutorialPoints() const { return tutorialPoints; }
    bool isTutorialOn() const { return tutorial != nullptr && tutorial->isOn(); }

    // Extra tile sheets a tile set needs before its game starts.
    static const char* extraSheetFor(int tileSet);

private:
    void createBackButton();
    void createFill();
    void createPlayButtons();
    void refreshCoinLabel();
    void fitCoinLabelBeforeTitle(float buttonWidth);
    // Play takes taps only while the shown complexity has a level.
    void refreshPlayItem();
    // Hands the choices over and fades to the play screen.
    void startGame();
    // The level of the chosen cell, with the store's hand-over values set for it.
    LevelId chosenLevel();
    // The keys the dialog takes before its buttons' ring: Left and Right choose the level,
    // PageUp and PageDown the complexity; while the guide talks, none moves the ring.
    bool onTableKey(lx::KeyCode key, const lx::KeyModifiers& modifiers);
    // The guide stands beside the board, not on it: it keeps its place and size against the
    // board when a resized window fits the board anew.
    void boardRefitted(const lx::Rect& before) override;

    lx::Size boardSize;
    lx::RefPtr<lx::EventListenerTouchOneByOne> touchListener;
    lx::Label* coinLabel = nullptr;
    lx::Sprite* coinIcon = nullptr;
    // The shop about to open is for coins.
    bool shopForCoins = false;
    float titleLeft = 0.0f;
    lx::RefPtr<lx::Texture2D> fillTexture;
    std::vector<uint8_t> fillPixels;
    MyMenuItem* playItem = nullptr;
    std::vector<lx::Vec2> tutorialPoints;
    SelectGameTutorial* tutorial = nullptr;
    // The touch the tutorial took: its moves and end are not the table's.
    int tutorialTouchId = -1;
    lx::Menu* backMenu = nullptr;
    lx::Menu* addCoinsMenu = nullptr;
    lx::Menu* playMenu = nullptr;
    LevelTable* levelTable = nullptr;
    AppearanceChooser* bgChooser = nullptr;
    AppearanceChooser* tileChooser = nullptr;
    bool gameStarting = false;
    // The layouts folder's listener, removed with the dialog.
    int layoutsListener = -1;
};
