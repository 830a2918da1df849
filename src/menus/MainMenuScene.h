#pragma once

#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuFocus.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/MyMenuItem.h"

class MenuLandscape;
class SettingsPanel;

// The home screen: the dusk landscape, the dragon, and the play, shop, leaderboard and
// settings buttons. Its shop and the level selection are dialogs over it; while one is open
// the buttons are off and out of sight and the dragon keeps out of the way.
class MainMenuScene : public lx::LayerColor {
public:
    static constexpr const char* kNodeName = "MainMenuScene";
    static constexpr const char* kDragonName = "MenuDragon";
    // Seconds the dragon takes to slide in or out.
    static constexpr float kDragonSeconds = 0.3f;
    static constexpr float kGearTurn = 270.0f;
    static constexpr float kGearDrop = 5.0f;
    // Dialogs over the menu lie above everything the menu builds for the screen's shape.
    static constexpr int kDialogZOrder = 10;

    LX_CREATE(MainMenuScene)
    // A new scene holding a new main menu.
    static lx::Scene* createScene();

    MainMenuScene() = default;
    ~MainMenuScene() override;
    bool init() override;
    // Keeps the gear lowered with the settings button while that is pressed.
    void update(float dt) override;

    // Button handlers.
    void startCallback(lx::Ref* sender);
    void shopCallback(lx::Ref* sender);
    void leadersCallback(lx::Ref* sender);
    // Drops or raises the settings panel; ignored while the panel still moves.
    void settCallback(lx::Ref* sender);

    // The level selection over the covered menu, closing into onHideSGameCallback.
    void openLevelSelection();
    // The level selection's way to the shop (its openShop): the shop opens over the menu, with
    // its coins offer marked when the player came for coins, and a fresh level selection opens
    // when it closes.
    void onHideSGameAndShowShopCallback(bool markCoins = false);
    // Closing functions of the dialogs opened over the menu.
    void onHideSGameCallback();
    void onHideShopCallback();

    lx::Menu* getMainMenu() const { return mainMenu; }
    MyMenuItem* getPlayItem() const { return playItem; }
    MyMenuItem* getShopItem() const { return shopItem; }
    MyMenuItem* getSettingsItem() const { return settingsItem; }
    MyMenuItem* getLeadersItem() const { return leadersItem; }
    lx::Sprite* getGearFace() const { return gearFace; }
    lx::Sprite* getGearBack() const { return gearBack; }
    lx::Node* getDragon() const { return dragon; }
    MenuLandscape* getLandscape() const { return landscape; }
    SettingsPanel* getSettingsPanel() const { return settingsPanel; }
    bool isShopFromSelection() const { return shopFromSelection; }

private:
    // The landscape, settings panel, buttons, gear and dragon, placed for visibleSize; false when
    // one cannot be made.
    bool buildForScreen();
    // Takes down what buildForScreen() made, leaving the dialogs and the keys.
    void removeScreenParts();
    // False when a button cannot be made.
    bool addMenu();
    void addGear();
    void createDrakon();
    void listenToKeys();
    // Raises a panel that is down, even mid-drop, before a dialog covers the menu.
    void closeSettings();
    void turnGear(float seconds, float degrees);
    void openShop(bool markCoins = false);
    // Buttons off and hidden and dragon away while a dialog covers the menu, and back afterwards.
    void coverMenu();
    void uncoverMenu();
    void showButtons(bool shown);
    // A dialog covers the menu (the buttons are off).
    bool isCovered() const { return covered; }
    // Slides the dragon to its place; away from the screen, it rests there.
    void moveDragonTo(float shareOfWidth);
    // A resting dragon is not drawn and holds its pose, which it takes up again when it wakes.
    void restDragon(bool resting);
    // Whether the desktop leaderboard covers the menu.
    bool isLeaderboardShown() const;
    // The landscape, logo and buttons are placed for the screen's shape, so a window of another
    // shape gets them built anew, at once, also under an open dialog (which refits itself): no
    // band of the old screen is left showing. A settings panel that was down is down again.
    void rebuildIfReshaped();

    lx::Size visibleSize;
    MenuLandscape* landscape = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    bool gearPressed = false;
    // The open shop came from the level selection, which opens again when it closes.
    bool shopFromSelection = false;
    lx::Menu* mainMenu = nullptr;
    lx::Node* dragon = nullptr;
    MyMenuItem* settingsItem = nullptr;
    MyMenuItem* playItem = nullptr;
    MyMenuItem* shopItem = nullptr;
    MyMenuItem* leadersItem = nullptr;
    lx::Sprite* gearFace = nullptr;
    lx::Sprite* gearBack = nullptr;
    lx::MenuFocus* keyFocus = nullptr;
    bool covered = false;
};
