#include "menus/MainMenuScene.h"

#include <algorithm>

#include "dialogs/BaseDialog.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/ShopDialog.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/MenuFocus.h"
#include "engine/SkeletonNode.h"
#include "engine/SpriteFrameCache.h"
#include "menus/MenuLandscape.h"
#include "menus/SelectGameDialog.h"
#include "menus/SettingsPanel.h"
#include "services/GameCenter.h"
#include "services/LeaderboardOverlay.h"
#include "ui/SoundSetting.h"

namespace {

const lx::Color4B kNightBlue(13, 19, 62, 255);
const lx::Color3B kGearTint(6, 88, 102);
// The dragon stands at this share of the width, on this share of the height.
constexpr float kDragonHome = 0.2f;
constexpr float kDragonAway = -2.0f;
constexpr float kDragonFloor = 0.11f;
constexpr float kGearDropSeconds = 0.25f;
// The shop button keeps this share of the screen's height below it.
constexpr float kLowestButtonEdge = 0.02f;
// How far the logo, and then the play and shop buttons, shrink for a short screen.
constexpr float kSmallestLogoScale = 0.5f;
constexpr float kSmallestButtonScale = 0.3f;
// The sheets of the tile sets with faces of their own, which the level selection loads.
constexpr const char* kLargeTileSheets[] = {"tile2.plist", "tile4.plist"};

}  // namespace

lx::Scene* MainMenuScene::createScene() {
    lx::Scene* scene = lx::Scene::create();
    if (scene != nullptr) {
        if (MainMenuScene* layer = MainMenuScene::create()) {
            scene->addChild(layer);
        }
    }
    return scene;
}

MainMenuScene::~MainMenuScene() = default;

bool MainMenuScene::init() {
    if (!lx::LayerColor::initWithColor(kNightBlue)) {
        return false;
    }
    visibleSize = lx::Director::getInstance()->getVisibleSize();
    setName(kNodeName);
    SoundSetting::startMusic();
    if (!buildForScreen()) {
        return false;
    }
    moveDragonTo(kDragonHome);
    scheduleUpdate();
    listenToKeys();
    for (const char* sheet : kLargeTileSheets) {
        lx::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    }
    return true;
}

bool MainMenuScene::buildForScreen() {
    landscape = MenuLandscape::create(visibleSize);
    settingsPanel = SettingsPanel::create(visibleSize);
    if (landscape == nullptr || settingsPanel == nullptr) {
        return false;
    }
    addChild(landscape);
    addChild(settingsPanel);
    if (!addMenu()) {
        return false;
    }
    createDrakon();
    settingsPanel->onLanguageChanged = [this] {
        shopItem->refreshMenuShop();
        playItem->refreshMenuPlay();
    };
    gearPressed = false;
    return true;
}

void MainMenuScene::removeScreenParts() {
    for (lx::Node* part :
         {static_cast<lx::Node*>(landscape), static_cast<lx::Node*>(settingsPanel), static_cast<lx::Node*>(mainMenu),
          static_cast<lx::Node*>(gearBack), static_cast<lx::Node*>(gearFace), dragon}) {
        if (part != nullptr) {
            part->removeFromParent();
        }
    }
    landscape = nullptr;
    settingsPanel = nullptr;
    mainMenu = nullptr;
    gearBack = gearFace = nullptr;
    dragon = nullptr;
    playItem = shopItem = settingsItem = leadersItem = nullptr;
}

bool MainMenuScene::addMenu() {
    playItem = MyMenuItem::create(MenuPlay, [this](lx::Ref* sender) { startCallback(sender); });
    shopItem = MyMenuItem::create(MenuShop, [this](lx::Ref* sender) { shopCallback(sender); });
    settingsItem = MyMenuItem::create(MenuSettings, [this](lx::Ref* sender) { settCallback(sender); });
    leadersItem = MyMenuItem::create(MenuLeaders, [this](lx::Ref* sender) { leadersCallback(sender); });
    if (playItem == nullptr || shopItem == nullptr || settingsItem == nullptr || leadersItem == nullptr) {
        return false;
    }

    // The shop button's bottom edge lies 1.65 button heights below the play button's centre,
    // which hangs at 0.73 of the logo's bottom: a short screen shrinks the logo to keep it on,
    // and one too short even for a half-sized logo (32:9) shrinks the two buttons as well.
    const float buttonHeight = playItem->getContentSize().height;
    const float lowestEdge = kLowestButtonEdge * visibleSize.height;
    landscape->keepLogoBottomAbove((lowestEdge + 1.65f * buttonHeight) / 0.73f, kSmallestLogoScale);
    const float playY = 0.73f * landscape->getLogoBottom();
    const float buttonScale = std::clamp((playY - lowestEdge) / (1.65f * buttonHeight), kSmallestButtonScale, 1.0f);
    for (MyMenuItem* item : {playItem, shopItem}) {
        item->setScale(buttonScale);
    }
    playItem->setPosition(0.5f * visibleSize.width, playY);
    shopItem->setPosition(0.5f * visibleSize.width, playY - 1.15f * buttonHeight * buttonScale);
    const lx::Size settingsSize = settingsItem->getContentSize();
    settingsItem->setPosition(visibleSize.width - settingsSize.width, visibleSize.height - 0.9f * settingsSize.height);
    const lx::Size leadersSize = leadersItem->getContentSize();
    leadersItem->setPosition(visibleSize.width - leadersSize.width, 0.9f * leadersSize.height);

    mainMenu = lx::Menu::create(playItem, shopItem, settingsItem, leadersItem);
    mainMenu->setPosition(lx::Vec2::ZERO);
    addChild(mainMenu);
    addGear();
    return true;
}

// The gear lies over the settings button, with an untinted copy a little below right for depth.
void MainMenuScene::addGear() {
    const lx::Vec2 button = settingsItem->getPosition();
    gearFace = lx::Sprite::createWithSpriteFrameName("menu_sett_face.png");
    gearFace->setColor(kGearTint);
    gearFace->setPosition(button.x, button.y + 0.05f * settingsItem->getContentSize().height);
    gearBack = lx::Sprite::createWithSpriteFrameName("menu_sett_face.png");
    gearBack->setPosition(gearFace->getPositionX() + 5.0f, gearFace->getPositionY() - 5.0f);
    addChild(gearBack);
    addChild(gearFace);
}

void MainMenuScene::createDrakon() {
    lx::SkeletonNode* skeleton = lx::SkeletonNode::create("Skeleton.csb");
    skeleton->setName(kDragonName);
    skeleton->setPosition(kDragonAway * visibleSize.width, kDragonFloor * visibleSize.height);
    addChild(skeleton);
    skeleton->playLoop();
    dragon = skeleton;
}

// Tab and the arrows go round the menu's buttons (and the settings panel's while it is down);
// Enter is the play button until one has the ring; Escape, the back key, drops the settings
// panel or raises it again, as the gear does. A dialog or the leaderboard over the menu takes
// these keys first.
void MainMenuScene::listenToKeys() {
    keyFocus = lx::MenuFocus::create();
    keyFocus->setDefaultItem(playItem);
    keyFocus->setBackAction([this] {
        if (mainMenu->isEnabled() && !isLeaderboardShown()) {
            settCallback(settingsItem);
        }
    });
    addChild(keyFocus);
}

bool MainMenuScene::isLeaderboardShown() const {
    const lx::Scene* scene = getScene();
    return scene != nullptr && scene->getChildByName(LeaderboardOverlay::kNodeName) != nullptr;
}

void MainMenuScene::rebuildIfReshaped() {
    const lx::Size screen = lx::Director::getInstance()->getVisibleSize();
    if (!isRunning() || screen == visibleSize) {
        return;
    }
    visibleSize = screen;
    setContentSize(screen);
    const bool settingsDown = settingsPanel->isOpen();
    removeScreenParts();
    if (!buildForScreen()) {
        lx::log("MainMenuScene: the menu could not be built for %.0f x %.0f points", screen.width, screen.height);
        return;
    }
    keyFocus->setDefaultItem(playItem);
    if (settingsDown) {
        settingsPanel->showDown();
        for (lx::Sprite* gear : {gearBack, gearFace}) {
            gear->setRotation(kGearTurn);
        }
    }
    dragon->setPositionX((covered ? kDragonAway : kDragonHome) * visibleSize.width);
    restDragon(covered);
    mainMenu->setEnabled(!covered);
    showButtons(!covered);
}

void MainMenuScene::update(float /*dt*/) {
    rebuildIfReshaped();
    if (settingsItem == nullptr) {
        return;  // nothing could be built for this screen
    }
    const bool pressed = settingsItem->isSelected();
    if (pressed == gearPressed) {
        return;
    }
    const float drop = pressed ? -kGearDrop : kGearDrop;
    gearFace->setPositionY(gearFace->getPositionY() + drop);
    gearBack->setPositionY(gearBack->getPositionY() + drop);
    gearPressed = pressed;
}

void MainMenuScene::settCallback(lx::Ref* /*sender*/) {
    if (settingsPanel->isMoving()) {
        return;
    }
    BaseDialog::playClickSound();
    if (settingsPanel->isOpen()) {
        settingsPanel->raise();
        turnGear(SettingsPanel::kRaiseSeconds, -kGearTurn);
    } else {
        settingsPanel->drop();
        turnGear(kGearDropSeconds, kGearTurn);
    }
}

void MainMenuScene::turnGear(float seconds, float degrees) {
    for (lx::Sprite* gear : {gearBack, gearFace}) {
        gear->stopAllActions();
        gear->runAction(lx::RotateBy::create(seconds, degrees));
    }
}

// A dialog must not open over a panel that is still dropping, so the panel is raised even
// then; the gear turns back to where it started.
void MainMenuScene::closeSettings() {
    if (!settingsPanel->isOpen()) {
        return;
    }
    settingsPanel->raise();
    turnGear(SettingsPanel::kRaiseSeconds, -gearFace->getRotation());
}

void MainMenuScene::startCallback(lx::Ref* /*sender*/) {
    BaseDialog::playClickSound();
    closeSettings();
    coverMenu();
    openLevelSelection();
}

void MainMenuScene::openLevelSelection() {
    SelectGameDialog* dialog = SelectGameDialog::create();
    if (dialog == nullptr) {
        onHideSGameCallback();
        return;
    }
    dialog->openShop = [this](bool markCoins) { onHideSGameAndShowShopCallback(markCoins); };
    dialog->setScreenMargin(DialogMotion::kMenuMargin);
    addChild(dialog, kDialogZOrder);
    dialog->show([this] { onHideSGameCallback(); });
}

void MainMenuScene::shopCallback(lx::Ref* /*sender*/) {
    BaseDialog::playClickSound();
    closeSettings();
    coverMenu();
    openShop();
}

void MainMenuScene::openShop(bool markCoins) {
    ShopDialog* shop = ShopDialog::create();
    if (shop == nullptr) {
        onHideShopCallback();
        return;
    }
    if (markCoins) {
        shop->markOffer(ShopDialog::kCoinsOffer);
    }
    shop->setScreenMargin(DialogMotion::kMenuMargin);
    addChild(shop, kDialogZOrder);
    shop->show([this] { onHideShopCallback(); });
}

void MainMenuScene::leadersCallback(lx::Ref* /*sender*/) {
    BaseDialog::playClickSound();
    GameCenter::showScores();
}

void MainMenuScene::onHideSGameCallback() {
    // The level selection closing on its way to the shop leaves the menu covered.
    if (!shopFromSelection) {
        uncoverMenu();
    }
}

void MainMenuScene::onHideSGameAndShowShopCallback(bool markCoins) {
    shopFromSelection = true;
    coverMenu();
    openShop(markCoins);
}

void MainMenuScene::onHideShopCallback() {
    if (shopFromSelection) {
        shopFromSelection = false;
        coverMenu();
        openLevelSelection();
        return;
    }
    uncoverMenu();
}

void MainMenuScene::coverMenu() {
    covered = true;
    mainMenu->setEnabled(false);
    showButtons(false);
    moveDragonTo(kDragonAway);
}

void MainMenuScene::uncoverMenu() {
    covered = false;
    mainMenu->setEnabled(true);
    showButtons(true);
    moveDragonTo(kDragonHome);
}

// Off buttons beside or below a dialog would still look pressable.
void MainMenuScene::showButtons(bool shown) {
    for (lx::Node* part :
         {static_cast<lx::Node*>(mainMenu), static_cast<lx::Node*>(gearFace), static_cast<lx::Node*>(gearBack)}) {
        part->setVisible(shown);
    }
}

void MainMenuScene::moveDragonTo(float shareOfWidth) {
    dragon->stopAllActions();
    restDragon(false);
    lx::FiniteTimeAction* slide =
        lx::MoveTo::create(kDragonSeconds, lx::Vec2(shareOfWidth * visibleSize.width, dragon->getPositionY()));
    if (shareOfWidth == kDragonHome) {
        dragon->runAction(slide);
        return;
    }
    dragon->runAction(lx::Sequence::create(slide, lx::CallFunc::create([this] { restDragon(true); })));
}

// Off the screen its bones would go on being posed and drawn every frame for nobody.
void MainMenuScene::restDragon(bool resting) {
    dragon->setVisible(!resting);
    if (resting) {
        dragon->pause();
    } else {
        dragon->resume();
    }
}
