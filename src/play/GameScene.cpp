#include "play/GameScene.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "board/MTile.h"
#include "board/MTilesConfig.h"
#include "board/MTilesManager.h"
#include "board/RepeatableDeal.h"
#include "common/Utils.h"
#include "dialogs/EndLevelDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/PauseDialog.h"
#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "i18n/I18n.h"
#include "play/BarDrain.h"
#include "play/GameResume.h"
#include "play/MovesLeftDisplay.h"
#include "play/ShopHook.h"
#include "play/StoredAppearance.h"
#include "progress/GameInfo.h"
#include "ui/MyMenuItem.h"
#include "ui/SceneRouter.h"
#include "ui/SoundSetting.h"

namespace {

constexpr int kPulseAfterIdleSeconds = 21;  // the hint button calls for attention then
constexpr int kPulseTag = 7301;
constexpr uint8_t kSpentUndoOpacity = 110;     // the undo button with nothing to take back
constexpr float kMovesGapMargin = 0.06f;       // of the gap the moves-left count sits in, on each side
constexpr float kBarClearance = 12.0f;         // points the thermometer keeps from the header
constexpr float kSmallestBarShare = 0.1f;      // a bar never shrinks to nothing on an absurd window
constexpr float kBesideHintBelowShare = 0.5f;  // the bar moves beside the hint button below this scale
constexpr const char* kBarMountName = "GameScene.barMount";
constexpr const char* kNoLevelMessage = "The levels of this game cannot be read. Please install the game again.";
constexpr float kNoLevelFontSize = 64.0f;

const lx::Color3B kBarGreen(0, 255, 0);
const lx::Color3B kBarYellow(255, 255, 0);
const lx::Color3B kBarRed(255, 0, 0);
const lx::Color4B kHeaderText(247, 212, 148, 255);

// Blends channel by channel in float, so a channel may fall as well as rise. Half way from green
// to yellow the red channel is 0 + 255 * 0.5 = 127.5, which lround takes to 128. The share must
// lie within 0 to 1, or the result may not fit a byte.
lx::Color3B mix(const lx::Color3B& from, const lx::Color3B& to, float share) {
    auto channel = [share](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(
            std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * share));
    };
    return lx::Color3B(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b));
}
const lx::Color4B kHeaderOutline(49, 74, 44, 255);
// A slate grey dark enough to read on the panel's beige.
const lx::Color4B kPanelText(88, 88, 102, 255);
const lx::Color4B kPanelShadow(200, 201, 206, 255);

// Backspace or Ctrl+Z takes the last pair back; Ctrl+Y or Shift+Ctrl+Z takes it again.
bool isUndoKey(lx::KeyCode key, const lx::KeyModifiers& modifiers) {
    return (key == lx::KeyCode::Backspace && !modifiers.ctrl) ||
           (key == lx::KeyCode::Z && modifiers.ctrl && !modifiers.shift);
}

// No key press answers to both tests: Ctrl+Z is a redo only with Shift, which isUndoKey refuses,
// and the plain Backspace lacks the Ctrl needed here.
bool isRedoKey(lx::KeyCode key, const lx::KeyModifiers& modifiers) {
    return modifiers.ctrl && (key == lx::KeyCode::Y || (key == lx::KeyCode::Z && modifiers.shift));
}

GameInfo* store() {
    return GameInfo::getInstance();
}

I18n* texts() {
    return I18n::getInstance();
}

}  // namespace

lx::Scene* GameScene::createScene() {
    return createScene(storedLevelSetup());
}

lx::Scene* GameScene::createScene(const PlaySetup& setup) {
    lx::Scene* scene = lx::Scene::create();
    if (GameScene* layer = GameScene::create(setup)) {
        scene->addChild(layer);
    }
    return scene;
}

PlaySetup GameScene::storedLevelSetup() {
    return PlaySetup::of(LevelId::shipped(store()->gameComplexity, store()->level));
}

GameScene::~GameScene() {
    // The program quits with the game on the board: keep it for the next start.
    saveGame(true);
    // These listeners have a fixed priority and call into this object, so they must be gone before
    // it is. One that was not created, because init returned early, is null and is passed over.
    lx::EventDispatcher* dispatcher = lx::Director::getInstance()->getEventDispatcher();
    for (lx::EventListener* listener :
         {static_cast<lx::EventListener*>(touchListener.get()), static_cast<lx::EventListener*>(keyListener.get()),
          static_cast<lx::EventListener*>(wheelListener.get()), static_cast<lx::EventListener*>(playKeyListener.get()),
          static_cast<lx::EventListener*>(pointerListener.get())}) {
        if (listener != nullptr) {
            dispatcher->removeEventListener(listener);
        }
    }
    // The size callback captures this object too.
    lx::Director::getInstance()->removeVisibleSizeListener(sizeListener);
}

bool GameScene::init() {
    return init(storedLevelSetup());
}

bool GameScene::init(const PlaySetup& setup) {
    if (!lx::Layer::init()) {
        return false;
    }
    level = setup.level;
    if (level.isShipped()) {
        // The hand-over values the end-of-level board and the next level read.
        store()->gameComplexity = level.complexity();
        store()->level = level.index();
    }
    visibleSize = lx::Director::getInstance()->getVisibleSize();
    setName(kNodeName);
    addBackground();
    board = lx::Sprite::create();
    board->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    addChild(board);
    camera.attach(board, visibleSize, lx::Director::getInstance()->getContentScaleFactor());
    camera.setPreviewScale([] { return MTilesManager::getInstance()->getPreviewScale(); });
    createGameInterface();
    createShopInterface();
    startBoard(setup.resume);
    refreshUndoButton();  // a resumed game brings its history
    movesLeft.refresh();
    if (!boardStarted) {
        leaveBrokenLevel();
    }
    createTemparature();
    // Added after the thermometer, whose last pictures come from the same sheet: one draw call less.
    addChild(hintMenu);
    addTouchListener();
    addDesktopListeners();
    sizeListener =
        lx::Director::getInstance()->addVisibleSizeListener([this](const lx::Size& size) { adaptToVisibleSize(size); });
    addKeyboardPlay();
    if (store()->firstRun && boardStarted && !resumed) {
        openFirstRunHelp();
    }
    SoundSetting::startMusic();
    playEffect("level_start.mp3");
    if (resumed) {
        pauseGame();  // back where the player left, paused until they choose to go on
    }
    return true;
}

lx::Scene* GameScene::createResumedScene() {
    GameResume file = GameResume::besideProgress();
    std::optional<MSavedGame> saved = file.load();
    if (!saved) {
        return nullptr;
    }
    const LevelId& level = saved->level;
    if (level.isShipped() && (level.index() < 0 || level.index() >= store()->getLevelCount(level.complexity()))) {
        file.discard("its level is not in this game");
        return nullptr;
    }
    if (std::string why; !MTilesManager::layoutFits(level.layoutName(), *saved, why)) {
        file.discard(why);
        return nullptr;
    }
    StoredAppearance::apply();
    LevelId resumedLevel = level;
    return createScene(PlaySetup::resuming(std::move(resumedLevel), std::move(*saved)));
}

void GameScene::saveGame(bool now) {
    MTilesManager* manager = MTilesManager::getInstance();
    if (!boardStarted || levelComplete || manager->getBoard() != board || manager->isEndPending()) {
        return;
    }
    manager->saveInto(savedGame);
    savedGame.level = level;
    savedGame.elapsed = elapsed;
    if (now) {
        gameFile.save(savedGame);
    } else {
        gameFile.saveSoon(savedGame);
    }
}

// The level is over, restarted or left: the next start must not bring it back.
void GameScene::forgetGame() {
    gameFile.remove();
}

void GameScene::addBackground() {
    const std::string file = "game_bg_" + Utils::intToStr(MTilesConfig::getInstance()->background) + ".png";
    // Read when first drawn, straight into its texture, rather than decoded whole now.
    lx::Texture2D* picture = lx::TextureCache::getInstance()->addImageLazily(file);
    // Without its picture the background becomes a sprite with the placeholder frame, so that
    // coverWithBackground and the size listener have a node to work on.
    background = picture != nullptr ? lx::Sprite::createWithTexture(picture)
                                    : lx::Sprite::createWithSpriteFrame(lx::SpriteFrameCache::placeholderFrame());
    addChild(background);
    coverWithBackground();
}

// The window changed shape while the level runs: the background covers it again, the header,
// the hint button and the thermometer go back to their edges and the board is fitted afresh.
// A dialog that is open keeps the place it was given.
void GameScene::adaptToVisibleSize(const lx::Size& size) {
    visibleSize = size;
    setContentSize(size);
    coverWithBackground();
    const lx::Size headerSize = header->getContentSize();
    const lx::Size hintSize = hintButton->getContentSize();
    header->stopAllActions();
    thermometer->stopAllActions();
    thermometer->setScale(thermometerScale());
    showBarMounts();
    if (levelComplete) {
        header->setPosition(size.width * 0.5f, size.height + headerSize.height * 0.5f);
        thermometer->setPosition(thermometerX(false), thermometerY());
        hintButton->setPosition(size.width - hintSize.width, -1.5f * hintSize.height);
    } else {
        header->setPosition(size.width * 0.5f, size.height - headerSize.height * 0.45f);
        thermometer->setPosition(thermometerX(true), thermometerY());
        hintButton->setPosition(size.width - hintSize.width, hintSize.height * 0.7f);
    }
    hintPanel->setPosition(hintButton->getPositionX() - hintSize.width * 0.5f,
                           hintButton->getPositionY() + hintSize.height * 0.5f);
    hintPanel->setScale(hintPanelScale());
    if (lx::Node* message = getChildByName(kNoLevelMessageName)) {
        message->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    camera.attach(board, size, lx::Director::getInstance()->getContentScaleFactor());
    if (boardStarted && !levelComplete) {
        MTilesManager::getInstance()->fitBoard();
        keepTilesOnScreen();
        camera.rememberHome();
    }
}

// The pictures are drawn for 4:3 and wider; a taller window (a phone held upright) would show
// black above and below, so the picture grows to cover the whole screen, keeping its proportions.
void GameScene::coverWithBackground() {
    const lx::Size picture = background->getContentSize();
    background->setPosition(visibleSize.width * 0.5f, visibleSize.height * 0.5f);
    if (picture.width > 0.0f && picture.height > 0.0f) {
        // The larger ratio wins, so both sides are covered and the excess of one is cut off. A
        // picture of 2048 by 1536 in a window of 1536 by 2048 gives 0.75 and 1.33, so it is drawn
        // at 1.33. The 1.0 keeps it from shrinking in a small window.
        background->setScale(std::max({1.0f, visibleSize.width / picture.width, visibleSize.height / picture.height}));
        // Shown at that scale and no larger: a window with fewer pixels keeps no more of them.
        if (lx::Texture2D* texture = background->getTexture()) {
            texture->setLargestDrawScale(background->getScale());
        }
    }
}

void GameScene::startBoard(const std::optional<MSavedGame>& resume) {
    MTilesManager* manager = MTilesManager::getInstance();
    manager->setSoundCheck([] { return store()->soundOn; });
    const std::string name = level.layoutName();
    if (resume) {
        resumed = manager->resumeGame(
            name, board, [this] { levelCompleteCallback(); }, *resume);
        boardStarted = resumed;
        elapsed = resumed ? resume->elapsed : 0;
        refreshTimeLabel();
    }
    if (!resumed) {
        RepeatableDeal::apply();
        boardStarted = manager->startNewGame(name, board, [this] { levelCompleteCallback(); });
    }
    manager->setMoveListener([this] { afterMove(); });
    if (boardStarted) {
        if (!level.isShipped()) {
            // What is kept of a layout file is kept for the layout that was dealt.
            level = LevelId::layoutFile(level.path(), manager->getLayoutDigest());
        }
        store()->targetTime = manager->getTargetTime();
        keepTilesOnScreen();
        camera.rememberHome();
    }
}

// Takes the first tile's body as the size of them all, and the height below the header as the play
// area. A board 900 wide with tiles of 100 spans 1000; in a window 2000 wide the width allows 2000
// * 0.8 / 1000 = 1.6, and a smaller fit stays as it is. With no tile to measure, the fit is left
// alone.
void GameScene::keepTilesOnScreen() {
    const auto& tiles = MTilesManager::getInstance()->getTiles();
    if (tiles.empty() || tiles.front()->getBody() == nullptr) {
        return;
    }
    camera.fitWholeTiles(tiles.front()->getBody()->getContentSize(),
                         visibleSize.height - header->getContentSize().height);
}

void GameScene::leaveBrokenLevel() {
    lx::log("GameScene: level %s could not be started, going back", level.layoutName().c_str());
    paused = true;
    // Without even the first level there is nothing to go back for: the screen says so.
    if (level == LevelId::shipped(0, 0)) {
        lx::log("GameScene: no level can be started");
        showNoLevelMessage();
        return;
    }
    scheduleOnce([](float) { SceneRouter::goHome(); }, 0.0f, "GameScene.leave");
}

// The installation lacks its levels: there is nothing to play, so the screen says so plainly
// (no translation covers a broken installation) and its buttons stay off.
void GameScene::showNoLevelMessage() {
    // The three menus must exist by now, which is why init makes both interfaces before it starts
    // the board.
    setMenusEnabled(false);
    lx::Label* message = lx::Label::createWithTTF(kNoLevelMessage, texts()->fontFile, kNoLevelFontSize,
                                                  lx::Size(visibleSize.width * 0.7f, 0.0f), lx::TextHAlignment::CENTER);
    message->setTextColor(kHeaderText);
    message->enableOutline(kHeaderOutline, 6.0f);
    message->setAlignment(lx::TextHAlignment::CENTER);
    message->setPosition(visibleSize.width * 0.5f, visibleSize.height * 0.5f);
    message->setName(kNoLevelMessageName);
    addChild(message, 1);
}

void GameScene::createGameInterface() {
    header = lx::Sprite::createWithSpriteFrameName("game_menu.png");
    header->setName("game_menu");
    const lx::Size headerSize = header->getContentSize();
    header->setPosition(visibleSize.width * 0.5f, visibleSize.height + headerSize.height * 0.5f);
    addChild(header);
    header->runAction(lx::Sequence::create(
        lx::DelayTime::create(0.3f),
        lx::EaseElasticOut::create(lx::MoveTo::create(
            0.55f, lx::Vec2(visibleSize.width * 0.5f, visibleSize.height - headerSize.height * 0.45f)))));

    lx::Sprite* logo = lx::Sprite::createWithSpriteFrameName("gamescene_logo.png");
    logo->setAnchorPoint(lx::Vec2(0.5f, 0.4f));
    logo->setPosition(headerSize.width * 0.5f, headerSize.height * 0.5f);
    header->addChild(logo);
    logo->runAction(lx::RepeatForever::create(lx::Sequence::create(
        lx::DelayTime::create(1.0f), lx::EaseBounceOut::create(lx::RotateBy::create(0.05f, 8.0f)),
        lx::RotateBy::create(0.05f, -8.0f), lx::EaseBounceOut::create(lx::RotateBy::create(0.05f, -8.0f)),
        lx::RotateBy::create(0.05f, 8.0f), lx::DelayTime::create(3.0f))));

    lx::Sprite* plate = lx::Sprite::createWithSpriteFrameName("green_btn.png");
    plate->setPosition(headerSize.width * 0.12f, headerSize.height * 0.55f);
    header->addChild(plate);
    I18n* i18n = texts();
    timeLabel = lx::Label::createWithTTF(i18n->getTranslate("game_time") + Utils::secondsToTimeString(elapsed),
                                         i18n->fontFile, static_cast<float>(i18n->getFontSize("game_time")));
    timeLabel->setTextColor(kHeaderText);
    timeLabel->enableOutline(kHeaderOutline, 6.0f);
    timeLabel->setAlignment(lx::TextHAlignment::CENTER);
    const lx::Size plateSize = plate->getContentSize();
    timeLabel->setMaxWidth(plateSize.width * 0.86f);
    // The label sits on the plate but hangs on the header after the pause button, so that the
    // header's two texts follow each other in drawing and share one draw call.
    const lx::Vec2 plateCorner = plate->getPosition() - lx::Vec2(plateSize.width * 0.5f, plateSize.height * 0.5f);
    timeLabel->setPosition(plateCorner +
                           lx::Vec2(plateSize.width * 0.5f, plateSize.height * i18n->getFontDY("game_time")));

    MyMenuItem* pauseButton = MyMenuItem::create(GamePause, [this](lx::Ref* sender) { pauseCallback(sender); });
    pauseButton->setPosition(headerSize.width * 0.88f, headerSize.height * 0.55f);
    pauseMenu = lx::Menu::create(pauseButton);
    pauseMenu->setPosition(lx::Vec2::ZERO);
    header->addChild(pauseMenu);
    addUndoButton(logo, pauseButton);
    header->addChild(timeLabel);
    // The count takes the gap between the clock's plate and the logo, as the undo button takes
    // the one on the other side, so it meets nothing at any shape of the screen.
    const float gapLeft = plate->getPositionX() + plateSize.width * 0.5f;
    const float gapRight = logo->getPositionX() - logo->getContentSize().width * 0.5f;
    const float margin = (gapRight - gapLeft) * kMovesGapMargin;
    movesLeft.attach(header, gapLeft + margin, gapRight - margin, timeLabel->getPositionY(), this);

    hintButton = MyMenuItem::create(GameHint, [this](lx::Ref* sender) { hintCallback(sender); });
    const lx::Size hintSize = hintButton->getContentSize();
    hintButton->setPosition(visibleSize.width - hintSize.width, hintSize.height * 0.7f);
    hintMenu = lx::Menu::create(hintButton);
    hintMenu->setPosition(lx::Vec2::ZERO);

    schedule([this](float dt) { onTime(dt); }, 1.0f, kTimerKey);
}

// The undo button rides on the header, in the gap between the logo and the pause button: the
// header keeps its size and place at every aspect ratio, so the button never meets the board,
// the thermometer or the hint button.
void GameScene::addUndoButton(const lx::Node* logo, const lx::Node* pauseButton) {
    undoButton = MyMenuItem::create(GameUndo, [this](lx::Ref* sender) { undoCallback(sender); });
    const float logoRight = logo->getPositionX() + logo->getContentSize().width * 0.5f;
    const float pauseLeft = pauseButton->getPositionX() - pauseButton->getContentSize().width * 0.5f;
    // Midway between the two neighbours: with the logo ending at 600 and the pause button
    // beginning at 800, the centre goes to 700.
    undoButton->setPosition((logoRight + pauseLeft) * 0.5f, pauseButton->getPositionY());
    // Dimmed as a whole, icon included, while there is nothing to take back.
    for (lx::Node* node :
         {static_cast<lx::Node*>(undoButton), undoButton->getNormalImage(), undoButton->getSelectedImage()}) {
        if (node != nullptr) {
            node->setCascadesColorAndOpacity(true);
        }
    }
    // Sharing the pause button's menu means that whatever switches off the one switches off the
    // other.
    pauseMenu->addChild(undoButton);
    // The board is not started yet at this point, so init refreshes the button again afterwards.
    refreshUndoButton();
}

// Changes the look only. A dimmed button can still be pressed, and undoCallback then does nothing
// because the manager has nothing to undo.
void GameScene::refreshUndoButton() {
    undoButton->setOpacity(MTilesManager::getInstance()->getHistory().canUndo() ? 255 : kSpentUndoOpacity);
}

// Asked by the callbacks and not by their callers, since the keyboard reaches them without passing
// through the menus and would otherwise move tiles under a dialog.
bool GameScene::acceptsUndo() const {
    return boardStarted && !paused && !levelComplete && !hintPanelOpen;
}

void GameScene::undoCallback(lx::Ref* /*sender*/) {
    // The sound and the idle reset follow only a pair that really came back.
    if (acceptsUndo() && MTilesManager::getInstance()->undo()) {
        playEffect("btn_clicked.mp3");
        idleSeconds = 0;
        stopHintPulse();
    }
}

void GameScene::redoCallback(lx::Ref* /*sender*/) {
    if (acceptsUndo() && MTilesManager::getInstance()->redo()) {
        idleSeconds = 0;
        stopHintPulse();
    }
}

void GameScene::afterMove() {
    refreshUndoButton();
    movesLeft.refresh();
    saveGame(false);
}

void GameScene::createShopInterface() {
    hintPanel = lx::Sprite::createWithSpriteFrameName("hint_bg.png");
    hintPanel->setAnchorPoint(lx::Vec2(1.0f, 0.0f));
    const lx::Rect button = hintButton->getBoundingBox();
    hintPanel->setPosition(button.getMinX(), button.getMaxY());
    hintPanel->setScale(hintPanelScale());
    hintPanel->setOpacity(0);
    addChild(hintPanel);
    const lx::Size panel = hintPanel->getContentSize();
    I18n* i18n = texts();

    lx::Label* title = lx::Label::createWithTTF(i18n->getTranslate("game_oops"), i18n->fontFile,
                                                static_cast<float>(i18n->getFontSize("game_oops")));
    lx::Label* message = lx::Label::createWithTTF(
        i18n->getTranslate("game_msg"), i18n->fontFile, static_cast<float>(i18n->getFontSize("game_msg")),
        lx::Size(panel.width * 0.9f, panel.width * 0.3f), lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
    title->setPosition(panel.width * 0.5f, panel.height * i18n->getFontDY("game_oops"));
    title->setMaxWidth(panel.width * 0.9f);
    message->setPosition(panel.width * 0.5f, panel.height * i18n->getFontDY("game_msg"));
    for (lx::Label* label : {title, message}) {
        label->setTextColor(kPanelText);
        label->enableShadow(kPanelShadow, lx::Size(3.0f, -3.0f), 0.0f);
        label->setAlignment(lx::TextHAlignment::CENTER);
        label->setOpacity(0);
        hintPanel->addChild(label);
    }

    MyMenuItem* buyButton = MyMenuItem::create(GameBuyHint, [this](lx::Ref* sender) { shopBuyCallback(sender); });
    buyButton->setPosition(panel.width * 0.5f, panel.height * 0.3f);
    buyMenu = lx::Menu::create(buyButton);
    buyMenu->setPosition(lx::Vec2::ZERO);
    buyMenu->setVisible(false);
    buyMenu->setEnabled(false);
    buyMenu->setOpacity(0);
    hintPanel->addChild(buyMenu);
}

// The hint button's top edge lies 1.2 of its heights up, and its count badge stands out above
// that: the bar's foot keeps clear of both.
float GameScene::hintBadgeTop() const {
    return hintButton->getContentSize().height * 1.35f;
}

float GameScene::headerBottom() const {
    return visibleSize.height - header->getContentSize().height * 0.95f;
}

float GameScene::hintBottom() const {
    return hintButton->getContentSize().height * 0.2f;
}

// Where the room above the hint button would shrink the bar below half its height (a window
// wider than about 3:1), the bar stands beside the hint button and the panel that opens above
// it instead, from the button's foot up to the header: such a window leaves the board far from
// the right edge.
bool GameScene::isThermometerBesideHint() const {
    const float barHeight = thermometer->getContentSize().height;
    return headerBottom() - kBarClearance - hintBadgeTop() < kBesideHintBelowShare * barHeight;
}

// The panel stands on the hint button's top left corner; on a screen too short for it (32:9)
// it shrinks towards that corner rather than reach over the header's buttons.
float GameScene::hintPanelScale() const {
    const float room = headerBottom() - kBarClearance - hintButton->getContentSize().height * 1.2f;
    const float panelHeight = hintPanel->getContentSize().height;
    if (panelHeight <= 0.0f || room >= panelHeight) {
        return 1.0f;
    }
    return std::max(room, kSmallestBarShare * panelHeight) / panelHeight;
}

float GameScene::thermometerScale() const {
    const float foot = isThermometerBesideHint() ? hintBottom() : hintBadgeTop();
    const float room = headerBottom() - kBarClearance - foot;
    const float barHeight = thermometer->getContentSize().height;
    if (barHeight <= 0.0f || room >= barHeight) {
        return 1.0f;
    }
    return std::max(room, kSmallestBarShare * barHeight) / barHeight;
}

float GameScene::thermometerY() const {
    const float barHalf = thermometer->getContentSize().height * thermometerScale() * 0.5f;
    if (isThermometerBesideHint()) {
        return hintBottom() + barHalf;
    }
    const float highest = headerBottom() - kBarClearance - barHalf;
    return std::min(highest, std::max(visibleSize.height * 0.5f, hintBadgeTop() + barHalf));
}

// The two pipes hold the bar to the screen's right edge; beside the hint button they would end
// in the air.
void GameScene::showBarMounts() {
    const bool atTheEdge = !isThermometerBesideHint();
    for (lx::Node* child : thermometer->getChildren()) {
        if (child->getName() == kBarMountName) {
            child->setVisible(atTheEdge);
        }
    }
}

float GameScene::thermometerX(bool shown) const {
    const float width = thermometer->getContentSize().width * thermometerScale();
    if (!shown) {
        return visibleSize.width + width * 0.7f;
    }
    if (isThermometerBesideHint()) {
        // Left of where the hint panel opens, which would cover it otherwise.
        const float hintLeft = visibleSize.width - hintButton->getContentSize().width * 1.5f;
        const float panelWidth = hintPanel->getContentSize().width * hintPanelScale();
        return hintLeft - panelWidth - kBarClearance - width * 0.5f;
    }
    return visibleSize.width - width * 0.7f;
}

void GameScene::createTemparature() {
    thermometer = lx::Sprite::createWithSpriteFrameName("temp_bg.png");
    const lx::Size size = thermometer->getContentSize();
    thermometer->setScale(thermometerScale());
    thermometer->setPosition(thermometerX(true), thermometerY());
    addChild(thermometer);

    const char* decorations[] = {"pause_bg0.png", "pause_bg1.png"};
    const float decorationHeights[] = {0.75f, 0.25f};
    for (int k = 0; k < 2; ++k) {
        lx::Sprite* decoration = lx::Sprite::createWithSpriteFrameName(decorations[k]);
        decoration->setRotation(-90.0f);
        decoration->setScale(0.5f);
        decoration->setAnchorPoint(lx::Vec2(0.5f, 1.0f));
        decoration->setPosition(size.width * 0.5f, size.height * decorationHeights[k]);
        decoration->setName(kBarMountName);
        thermometer->addChild(decoration, -999);
    }
    showBarMounts();

    lx::Sprite* tube = lx::Sprite::createWithSpriteFrameName("temp_mg0.png");
    stencilSize = tube->getContentSize();
    lx::ClippingNode* clip = lx::ClippingNode::create();
    clip->setAlphaThreshold(0.07f);
    clip->setPosition(size.width * 0.49f, size.height * 0.49f);
    thermometer->addChild(clip, 0);
    lx::Sprite* glass = lx::Sprite::createWithSpriteFrameName("temp_mg1.png");
    glass->setPosition(size.width * 0.5f, size.height * 0.49f);
    thermometer->addChild(glass, 0);
    lx::Sprite* front = lx::Sprite::createWithSpriteFrameName("temp_fg.png");
    front->setPosition(size.width * 0.485f, size.height * 0.49f);
    thermometer->addChild(front, 0);
    clip->setStencil(tube);

    const float scale = lx::Director::getInstance()->getContentScaleFactor();
    const int wide = std::max(1, static_cast<int>(stencilSize.width * scale));
    const int high = std::max(1, static_cast<int>(stencilSize.height * scale));
    const std::vector<uint8_t> white(static_cast<size_t>(wide) * static_cast<size_t>(high) * 4, 255);
    barTexture = lx::Texture2D::createWithData(white.data(), wide, high);
    barTexture->setContentScale(scale);
    barFill = lx::Sprite::createWithTexture(barTexture.get());
    barFill->setColor(kBarGreen);
    if (!store()->firstRun || resumed) {
        startBarRun();
    }
    clip->addChild(tube);
    clip->addChild(barFill);
}

// The bar drains over the target time, green to yellow in the first half and yellow to red in
// the second; a resumed game starts it where its clock stands.
void GameScene::startBarRun() {
    const int target = store()->targetTime;
    // The tint's halves last whole seconds: with an odd target the bar is fully red for its
    // last second before it runs out.
    const int halfSeconds = target / 2;
    const auto half = static_cast<float>(halfSeconds);
    // A clock past the target counts as the target: the bar then stands empty and red, with no
    // time left to run.
    const float done = std::clamp(static_cast<float>(elapsed), 0.0f, static_cast<float>(target));
    const lx::Vec2 empty(barFill->getPosition().x, -stencilSize.height);
    if (target > 0 && done > 0.0f) {
        const lx::Vec2 start = barFill->getPosition();
        // Moves the bar by the share of time used: 75 seconds of 300 put it a quarter of the way
        // down.
        barFill->setPosition(start + (empty - start) * (done / static_cast<float>(target)));
    }
    lx::FiniteTimeAction* tint = nullptr;
    if (done < half) {
        // half is above zero here, since done is not negative and lies below it. At 75 of 300
        // seconds the share is 75 / 150, giving (128, 255, 0); 75 seconds to yellow and 150 to red
        // follow.
        barFill->setColor(mix(kBarGreen, kBarYellow, done / half));
        tint = lx::Sequence::create(lx::TintTo::create(half - done, kBarYellow), lx::TintTo::create(half, kBarRed));
    } else {
        // The second half takes the odd second: a target of 301 splits into 150 and 151. At 225 of
        // 300 the share is 75 / 150, half way from yellow to red. A target of 0 has no second half
        // to divide by, and the bar is simply red.
        const float second = static_cast<float>(target) - half;
        barFill->setColor(second > 0.0f ? mix(kBarYellow, kBarRed, (done - half) / second) : kBarRed);
        tint = lx::TintTo::create(static_cast<float>(target) - done, kBarRed);
    }
    // Drain and tint are handed over together, so that the colour changes only when the bar steps.
    barFill->runAction(BarDrain::create(static_cast<float>(target) - done, empty, tint));
}

// Takes the touches as a group, which the camera needs to tell a pinch from a pan.
void GameScene::addTouchListener() {
    touchListener = lx::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const std::vector<lx::Touch*>& t, lx::Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<lx::Touch*>& t, lx::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<lx::Touch*>& t, lx::Event* e) { onTouchesEnded(t, e); };
    lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener.get(), 1);
}

// On the desktop the back key is the pause button, and the wheel and +/- zoom as a pinch would.
void GameScene::addDesktopListeners() {
    lx::EventDispatcher* dispatcher = lx::Director::getInstance()->getEventDispatcher();
    keyListener = lx::EventListenerKeyboard::create();
    keyListener->onKeyPressed = [this](lx::KeyCode key, lx::Event* event) {
        const auto* keyboard = dynamic_cast<const lx::EventKeyboard*>(event);
        // An event that carries no modifiers counts as a plain key press.
        const lx::KeyModifiers modifiers = keyboard != nullptr ? keyboard->getModifiers() : lx::KeyModifiers{};
        // Undo and redo need no test of paused here, because their callbacks ask acceptsUndo.
        if (isUndoKey(key, modifiers)) {
            undoCallback(nullptr);
        } else if (isRedoKey(key, modifiers)) {
            redoCallback(nullptr);
        } else if (key == lx::KeyCode::Back) {
            // With a dialog open, this listener leaves the back key alone instead of opening a
            // second pause dialog.
            if (!paused) {
                pauseCallback(nullptr);
            }
        } else if (!paused && (key == lx::KeyCode::Plus || key == lx::KeyCode::Minus)) {
            camera.zoomBySteps(key == lx::KeyCode::Plus ? 1.0f : -1.0f);
        }
    };
    dispatcher->addEventListenerWithFixedPriority(keyListener.get(), 1);
    wheelListener = lx::EventListenerMouse::create();
    wheelListener->onMouseScroll = [this](lx::EventMouse* event) {
        if (!paused) {
            // The scroll amount serves as the number of steps, so its sign gives the direction and
            // a faster turn zooms further.
            camera.zoomBySteps(event->getScrollY());
        }
    };
    dispatcher->addEventListenerWithFixedPriority(wheelListener.get(), 1);
}

TileCursor::Tiles GameScene::boardTiles() {
    const MTilesConfig* config = MTilesConfig::getInstance();
    return TileCursor::Tiles{
        []() -> const std::vector<lx::RefPtr<MTile>>& { return MTilesManager::getInstance()->getTiles(); },
        [] { return MTilesManager::getInstance()->getFirstSelected(); },
        [](const lx::Vec2& point) { MTilesManager::getInstance()->selectTileInPosition(point); },
        lx::Size(static_cast<float>(config->tileWidth), static_cast<float>(config->tileHeight)),
    };
}

void GameScene::addKeyboardPlay() {
    cursor.attach(board, boardTiles());
    schedule([this](float) { cursor.update(); }, 0.0f, "GameScene.tileCursor");
    lx::EventDispatcher* dispatcher = lx::Director::getInstance()->getEventDispatcher();
    playKeyListener = lx::EventListenerKeyboard::create();
    playKeyListener->onKeyPressed = [this](lx::KeyCode key, lx::Event* event) {
        if (onPlayKey(key, static_cast<lx::EventKeyboard*>(event)->getModifiers())) {
            event->stopPropagation();
        }
    };
    dispatcher->addEventListenerWithFixedPriority(playKeyListener.get(), 1);
    // The pointer takes over from the keyboard: the ring would only point elsewhere.
    pointerListener = lx::EventListenerMouse::create();
    pointerListener->onMouseMove = [this](lx::EventMouse*) { cursor.hide(); };
    dispatcher->addEventListenerWithFixedPriority(pointerListener.get(), 1);
}

// Returns true when the key has been used up. Keys pressed with a modifier are refused at the
// start, which leaves Ctrl+Z and its like to the listener in addDesktopListeners.
bool GameScene::onPlayKey(lx::KeyCode key, const lx::KeyModifiers& modifiers) {
    if (!boardStarted || levelComplete || paused || !modifiers.none()) {
        return false;
    }
    if (hintPanelOpen) {
        // The panel offers the shop: Enter takes the offer, H puts the panel away again.
        if (key == lx::KeyCode::Enter || key == lx::KeyCode::Space) {
            shopBuyCallback(nullptr);
        } else if (key == lx::KeyCode::H) {
            closeHintPanel();
        }
        // While the panel is open other keys are swallowed, so the arrows cannot move the cursor
        // behind it. Back is let through; pauseCallback then saves the game but opens no dialog.
        return key != lx::KeyCode::Back;
    }
    const struct {
        lx::KeyCode key;
        lx::Vec2 direction;
    } arrows[] = {{lx::KeyCode::Left, lx::Vec2(-1, 0)},
                  {lx::KeyCode::Right, lx::Vec2(1, 0)},
                  {lx::KeyCode::Up, lx::Vec2(0, 1)},
                  {lx::KeyCode::Down, lx::Vec2(0, -1)}};
    // Directions are in board space, where up is positive y.
    for (const auto& arrow : arrows) {
        if (key == arrow.key) {
            cursor.move(arrow.direction);
            return true;
        }
    }
    switch (key) {
        case lx::KeyCode::Enter:
        case lx::KeyCode::Space:
            // Taking a tile counts as activity, as a touch does, and puts off the pulse.
            idleSeconds = 0;
            stopHintPulse();
            cursor.take();
            return true;
        case lx::KeyCode::H:
            // The key does not pass through the menu, so the menu's state is checked by hand. The
            // button is passed as the sender because hintCallback refreshes the count on it.
            if (hintMenu->isEnabled()) {
                hintCallback(hintButton);
            }
            return true;
        case lx::KeyCode::P:
            pauseCallback(nullptr);
            return true;
        case lx::KeyCode::Home:
            camera.recentre();
            return true;
        case lx::KeyCode::F1:
            openHelpDuringPlay();
            return true;
        default:
            return false;
    }
}

// Stops play as the pause button does, but without saving. The dialog is made first, so that a
// failure returns with nothing changed and play goes on.
void GameScene::openHelpDuringPlay() {
    HelpDialog* help = HelpDialog::create();
    if (help == nullptr) {
        return;
    }
    playEffect("btn_clicked.mp3");
    setMenusEnabled(false);
    barFill->pause();
    paused = true;
    showTileFaces(false);
    addChild(help);
    help->show([this] { pauseBackToGameCallback(); });
}

// Differs from the help during play in its way out: the bar has no drain yet, so closing leads to
// resumeFromHelp, which starts one. Without a dialog that step is taken at once, as otherwise
// nothing would end the pause.
void GameScene::openFirstRunHelp() {
    setMenusEnabled(false);
    barFill->pause();
    paused = true;
    showTileFaces(false);
    if (HelpDialog* help = HelpDialog::create()) {
        addChild(help);
        help->show([this] { resumeFromHelp(); });
    } else {
        resumeFromHelp();
    }
    store()->firstRun = false;
}

void GameScene::playEffect(const char* file) const {
    // Read at each call, so a change of the sound setting counts from the next effect on.
    if (store()->soundOn) {
        lx::AudioEngine::play2d(file, false, 1.0f);
    }
}

void GameScene::onTime(float /*dt*/) {
    if (paused) {
        return;
    }
    elapsed = std::min(elapsed + 1, ProgressRecord::kMaxSeconds);
    ++idleSeconds;
    refreshTimeLabel();
    if (idleSeconds == kPulseAfterIdleSeconds) {
        startHintPulse();
    }
}

void GameScene::refreshTimeLabel() {
    timeLabel->setString(texts()->getTranslate("game_time") + Utils::secondsToTimeString(elapsed));
}

void GameScene::onTouchesBegan(const std::vector<lx::Touch*>& touches, lx::Event* /*event*/) {
    if (paused) {
        return;
    }
    camera.touchesBegan(touches);
    if (touches.size() == 1 && hintPanelOpen &&
        !hintPanel->getBoundingBox().containsPoint(touches.front()->getLocation())) {
        // The touch that closes the panel has already gone to the camera, so if it ends as a tap
        // it also acts on the tile beneath it.
        closeHintPanel();
    }
    // A touch puts off the pulse from its first contact, whether it turns out to be a tap, a pan
    // or a pinch.
    idleSeconds = 0;
    stopHintPulse();
}

void GameScene::onTouchesMoved(const std::vector<lx::Touch*>& touches, lx::Event* /*event*/) {
    if (paused) {
        return;
    }
    camera.touchesMoved(touches);
}

void GameScene::onTouchesEnded(const std::vector<lx::Touch*>& touches, lx::Event* /*event*/) {
    if (paused) {
        return;
    }
    // The camera returns a point only for a tap. The end of a pan or of a pinch reaches neither
    // the tiles nor the double-tap count.
    if (const std::optional<lx::Vec2> tap = camera.touchesEnded(touches)) {
        MTilesManager* manager = MTilesManager::getInstance();
        if (!manager->hasTileAt(*tap)) {
            // Two such taps 0.3 seconds apart recentre the board; at 0.5 seconds the second counts
            // as a new first tap.
            camera.backgroundTapped(lx::Director::getInstance()->getTotalTime());
        }
        manager->selectTileInPosition(*tap);
    }
}

float GameScene::minBoardScale() const {
    return camera.minScale();
}

// Dialogs switch the menus off so that the buttons beneath them do not answer. The pause menu
// holds the undo button as well.
void GameScene::setMenusEnabled(bool enabled) {
    pauseMenu->setEnabled(enabled);
    hintMenu->setEnabled(enabled);
    buyMenu->setEnabled(enabled);
}

void GameScene::pauseCallback(lx::Ref* /*sender*/) {
    // Saves before the tests below, so asking for a pause keeps the game even when no dialog
    // follows. saveGame itself turns away a level that is complete.
    saveGame(true);
    if (hintPanelOpen || levelComplete) {
        return;
    }
    playEffect("btn_clicked.mp3");
    setMenusEnabled(false);
    if (PauseDialog* dialog = PauseDialog::create()) {
        // The three ways out are set before the dialog is shown. Back undoes what this method
        // does, while restart and exit leave the scene.
        dialog->backAction = [this] { pauseBackToGameCallback(); };
        dialog->restartAction = [this] { pauseRestartCallback(); };
        dialog->exitAction = [this] { pauseExitCallback(); };
        addChild(dialog);
        dialog->show();
    }
    // Three things stop together: the drain through the node's pause, clock and input through the
    // flag, and the view of the board through the faces. Stopping only some would let the bar and
    // the clock drift apart.
    barFill->pause();
    paused = true;
    showTileFaces(false);
}

// The common way back from the pause dialog, the help opened during play and the shop. What those
// callers stop must be started again here.
void GameScene::pauseBackToGameCallback() {
    setMenusEnabled(true);
    barFill->resume();
    paused = false;
    showTileFaces(true);
    // A visit to the shop may have changed the number of hints.
    hintButton->refreshGameHint();
}

// The clock stands still while play is paused, so the board must not be there to study: the
// tiles keep their places and lose their faces (and the keyboard's ring) until play goes on.
void GameScene::showTileFaces(bool shown) {
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        // A tile without a face has nothing to hide.
        if (lx::Sprite* face = tile->getFace()) {
            face->setVisible(shown);
        }
    }
    cursor.conceal(!shown);
}

void GameScene::pauseRestartCallback() {
    forgetGame();
    MTilesManager::getInstance()->endGame();
    SceneRouter::goToPlay(PlaySetup::of(level));
}

// Also runs when the end dialog closes. The file is already gone then, and removing it a second
// time does no harm.
void GameScene::pauseExitCallback() {
    forgetGame();
    MTilesManager::getInstance()->endGame();
    SceneRouter::goHome();
}

// Ends the pause of the first run. The bar is resumed before startBarRun gives it its first drain,
// so that the action starts on a running node.
void GameScene::resumeFromHelp() {
    setMenusEnabled(true);
    paused = false;
    showTileFaces(true);
    barFill->resume();
    startBarRun();
}

void GameScene::levelCompleteCallback() {
    levelComplete = true;
    cursor.hide();
    GameInfo* info = store();
    info->gameTime = elapsed;
    info->barColor = barFill->getColor();
    forgetGame();
    MTilesManager::getInstance()->endGame();
    const lx::Size headerSize = header->getContentSize();
    header->runAction(
        lx::MoveTo::create(0.3f, lx::Vec2(visibleSize.width * 0.5f, visibleSize.height + headerSize.height * 0.5f)));
    thermometer->runAction(lx::MoveTo::create(0.3f, lx::Vec2(thermometerX(false), thermometerY())));
    const lx::Size hintSize = hintButton->getContentSize();
    hintButton->runAction(
        lx::MoveTo::create(0.3f, lx::Vec2(visibleSize.width - hintSize.width, -1.5f * hintSize.height)));
    // A layout file of the player's own is not recorded under the stored level: its best time
    // and crowns are kept by its file name and digest, and it pays no coins.
    EndLevelDialog* dialog = level.isShipped()
                                 ? EndLevelDialog::create()
                                 : EndLevelDialog::createForOwnLayout(
                                       std::filesystem::path(level.path()).filename().string(), level.digest());
    if (dialog != nullptr) {
        addChild(dialog);
        dialog->show([this] { pauseExitCallback(); });
    }
}

void GameScene::hintCallback(lx::Ref* sender) {
    playEffect("btn_clicked.mp3");
    GameInfo* info = store();
    if (info->hints <= 0) {
        openHintPanel();
    } else if (MTilesManager::getInstance()->pressHint() == MTilesManager::HintPress::Marked) {
        info->addHints(-1);
        info->saveToFile();
        if (auto* button = dynamic_cast<MyMenuItem*>(sender)) {
            button->refreshGameHint();
        }
        scheduleOnce([this](float dt) { playMusicHint(dt); }, 0.1f, "GameScene.hintSound");
        saveGame(false);
    }
    // Also when the pair marked before pulses again for free: it may have gone out of sight.
    bringHintIntoView();
    idleSeconds = 0;
    stopHintPulse();
}

// A hint spent on tiles out of sight would be lost: the board goes back to its starting view.
void GameScene::bringHintIntoView() {
    for (const auto& tile : MTilesManager::getInstance()->getTiles()) {
        // Tests the position of the tile's body, so a tile cut by the edge counts as visible while
        // that point is on the screen. One hinted tile out of sight is enough to recentre.
        if (tile->hinted && tile->getBody() != nullptr && !camera.showsOnScreen(tile->getBody()->getPosition())) {
            camera.recentre();
            return;
        }
    }
}

void GameScene::playMusicHint(float /*dt*/) {
    playEffect("use_hint.mp3");
}

void GameScene::shopBuyCallback(lx::Ref* /*sender*/) {
    playEffect("btn_clicked.mp3");
    // The callback runs when the shop is done and restarts play. If the shop does not open, only
    // the panel closes and the clock has not stopped.
    if (!ShopHook::open(this, [this] { pauseBackToGameCallback(); })) {
        lx::log("GameScene: shop not available");
        closeHintPanel();
        return;
    }
    // The buy menu is missing here because closeHintPanel below switches it off.
    pauseMenu->setEnabled(false);
    hintMenu->setEnabled(false);
    barFill->pause();
    paused = true;
    showTileFaces(false);
    closeHintPanel();
}

// The clock keeps running while the panel is open, since paused is not set. hintPanelOpen alone
// holds back undo, the pause dialog and the play keys.
void GameScene::openHintPanel() {
    buyMenu->setEnabled(true);
    buyMenu->setVisible(true);
    fadeHintPanel(true);
    hintPanelOpen = true;
}

void GameScene::closeHintPanel() {
    buyMenu->setEnabled(false);
    buyMenu->setVisible(false);
    fadeHintPanel(false);
    hintPanelOpen = false;
}

void GameScene::fadeHintPanel(bool in) {
    // Makes a new action for each node, because a running action belongs to a single target.
    auto fade = [in]() -> lx::ActionInterval* {
        return in ? static_cast<lx::ActionInterval*>(lx::FadeIn::create(0.3f)) : lx::FadeOut::create(0.3f);
    };
    hintPanel->runAction(fade());
    for (lx::Node* child : hintPanel->getChildren()) {
        child->runAction(fade());
    }
}

void GameScene::startHintPulse() {
    lx::Action* pulse = lx::RepeatForever::create(
        lx::Sequence::create(lx::ScaleTo::create(0.5f, 1.2f), lx::ScaleTo::create(0.5f, 1.0f)));
    // The tag has to be set for stopHintPulse to end an action that would otherwise repeat for
    // ever.
    pulse->setTag(kPulseTag);
    hintButton->runAction(pulse);
}

// Only the pulse is stopped: a touch right after the last pair must not freeze the button's
// slide off the screen.
void GameScene::stopHintPulse() {
    hintButton->stopAllActionsByTag(kPulseTag);
    // Stopping leaves the button at whatever size the pulse had reached, up to 1.2, so the scale
    // is put back by hand.
    hintButton->setScale(1.0f);
}
