#include "menus/SelectGameDialog.h"

#include <algorithm>

#include "board/MLayoutFolder.h"
#include "board/MTilesConfig.h"
#include "common/Utils.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/SpriteFrameCache.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"
#include "menus/LevelCellPainter.h"
#include "progress/GameInfo.h"
#include "ui/PlaySetup.h"
#include "ui/SceneRouter.h"

namespace {

// The middle of the 4:3 design screen (2048 x 1536 points), the one the guide is laid out on.
const lx::Vec2 kGuideScreenMiddle(1024.0f, 768.0f);
// The title's key also sets the coin count's font size and place.
constexpr const char* kTitleKey = "sgame_tile";
// The shop opens this long after a buy button, while the dialog still flies out.
constexpr float kShopDelay = 0.4f;
// A buy with too few coins: the board stays this long for the coin count's shake to be seen.
constexpr float kCoinShakePause = AppearanceChooser::kShakeSeconds + 0.16f;
const lx::Color4B kSand(247, 212, 148, 255);
const lx::Color4B kBrown(107, 46, 2, 255);

}  // namespace

SelectGameDialog::~SelectGameDialog() {
    MLayoutFolder::removeChangeListener(layoutsListener);
    if (touchListener) {
        lx::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    }
}

bool SelectGameDialog::init() {
    if (!BaseDialog::init()) {
        return false;
    }
    boardSize = getContentSize();
    setName("SelectGameDialog");

    touchListener = lx::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](lx::Touch* touch, lx::Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](lx::Touch* touch, lx::Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](lx::Touch* touch, lx::Event* event) { onTouchEnded(touch, event); };
    touchListener->onTouchCancelled = [this](lx::Touch* touch, lx::Event* /*event*/) {
        if (touch->getId() == tutorialTouchId) {
            tutorialTouchId = -1;
        }
        levelTable->cancelTouch();
    };
    lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener.get(), 1);

    createBackButton();
    createFill();
    createTitle();
    levelTable = LevelTable::create(boardSize, fillTexture.get());
    if (levelTable == nullptr) {
        return false;
    }
    board->addChild(levelTable);
    GameInfo* info = GameInfo::getInstance();
    const int openingTab = info->lastOwnLayout.empty() ? info->complexity : LevelTable::kMyLayouts;
    levelTable->createComplexityButtons(openingTab);
    levelTable->createChooseLevel();
    tutorialPoints.push_back(levelTable->getTutorialPoint());
    tutorialPoints.push_back(levelTable->getTab(LevelTable::kMyLayouts)->getPosition());
    levelTable->coinsChanged = [this] { refreshCoinLabel(); };
    levelTable->tooFewCoins = [this] { askForCoins(); };
    levelTable->shownChanged = [this] { refreshPlayItem(); };
    // Files dropped onto the window while the selection is open show at once.
    layoutsListener = MLayoutFolder::addChangeListener([this] { reloadMyLayouts(); });
    createAppearanceInterface();

    levelTable->createTiles(openingTab);
    levelTable->selectMyLayout(info->lastOwnLayout);
    levelTable->updateTable(openingTab);
    updateBG(info->background);
    updateTiles(info->tileSet);
    // Enter plays (the tutorial, added after, hears Enter first while it runs); Escape closes, but not once the
    // tutorial has hidden the close button.
    enableKeys(
        [this] {
            if (backMenu->isVisible()) {
                backCallback(nullptr);
            }
        },
        playItem);
    if (keyFocus != nullptr) {
        keyFocus->setOwnKeys(
            [this](lx::KeyCode key, const lx::KeyModifiers& modifiers) { return onTableKey(key, modifiers); });
    }
    if (info->firstRun) {
        createTutorial();
    }
    levelTable->scheduleUpdate();
    return true;
}

// Returns true for a key that is taken here. Keys with a modifier are left alone. Left and Right
// step through the levels, PageUp and PageDown through the complexities.
bool SelectGameDialog::onTableKey(lx::KeyCode key, const lx::KeyModifiers& modifiers) {
    if (!modifiers.none()) {
        return false;
    }
    const bool navigation = key == lx::KeyCode::Left || key == lx::KeyCode::Right || key == lx::KeyCode::PageUp ||
                            key == lx::KeyCode::PageDown;
    if (isTutorialOn()) {
        // The guide hears Enter, Space and Escape itself; while it talks the ring stays away and
        // the chosen level stays.
        return navigation || key == lx::KeyCode::Tab || key == lx::KeyCode::Up || key == lx::KeyCode::Down;
    }
    // One return serves two cases: a key that is not for navigation gives false and is passed on,
    // while a navigation key pressed during hiding or starting gives true and is swallowed without
    // effect.
    if (!navigation || isHiding() || gameStarting) {
        return navigation;
    }
    const int shown = levelTable->getShownComplexity();
    switch (key) {
        case lx::KeyCode::Left:
            levelTable->stepChosenLevel(-1);
            break;
        case lx::KeyCode::Right:
            levelTable->stepChosenLevel(1);
            break;
        case lx::KeyCode::PageUp:
            levelTable->chooseComplexity(shown - 1);
            break;
        // Only PageDown gets here, as other keys have been returned above.
        default:
            levelTable->chooseComplexity(shown + 1);
            break;
    }
    return true;
}

void SelectGameDialog::createBackButton() {
    MyMenuItem* close = MyMenuItem::create(DialogBack, [this](lx::Ref* sender) { backCallback(sender); });
    // The menu is made even when the button cannot be, because the Escape handler and the tutorial
    // use it without a null check.
    backMenu = lx::Menu::create();
    backMenu->setPosition(lx::Vec2::ZERO);
    if (close != nullptr) {
        const lx::Size closeSize = close->getContentSize();
        close->setPosition(boardSize.width - 0.9f * closeSize.width, boardSize.height - 0.72f * closeSize.height);
        backMenu->addChild(close);
    }
    board->addChild(backMenu);
}

// Makes a plain white, opaque texture in pixels, not points. A board of 1000 by 600 at a scale
// factor of 2 gives 1960 by 338 pixels of four bytes each. The lower limit of 1 keeps a tiny board
// from asking for an empty texture.
void SelectGameDialog::createFill() {
    const float scale = lx::Director::getInstance()->getContentScaleFactor();
    const int wide = std::max(1, static_cast<int>(0.98f * boardSize.width * scale));
    const int high = std::max(1, static_cast<int>(0.282f * boardSize.height * scale));
    fillPixels.assign(static_cast<size_t>(wide) * static_cast<size_t>(high) * 4, 255);
    fillTexture = lx::Texture2D::createWithData(fillPixels.data(), wide, high);
}

void SelectGameDialog::createTitle() {
    I18n* i18n = I18n::getInstance();
    lx::Label* title =
        TranslatedLabel::create(kTitleKey, lx::Size::ZERO, lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
    styleBoardText(title, 10.0f);
    title->setPosition(0.5f * boardSize.width,
                       boardSize.height - title->getContentSize().height * i18n->getFontDY(kTitleKey));
    board->addChild(title);
    titleLeft = title->getBoundingBox().getMinX();

    lx::Sprite* icon = lx::Sprite::createWithSpriteFrameName("bar_ico.png");
    const lx::Size iconSize = icon->getContentSize();
    icon->setPosition(1.2f * iconSize.width, boardSize.height - iconSize.height);
    board->addChild(icon);
    coinIcon = icon;

    coinLabel = TranslatedLabel::createWithText(Utils::intToStr(GameInfo::getInstance()->coins),
                                                static_cast<float>(i18n->getFontSize(kTitleKey)));
    coinLabel->setAlignment(lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
    coinLabel->setAnchorPoint(lx::Vec2(0.0f, 0.5f));
    coinLabel->setTextColor(kSand);
    coinLabel->enableOutline(kBrown, 12.0f);
    coinLabel->setPosition(icon->getBoundingBox().getMaxX(),
                           boardSize.height - coinLabel->getContentSize().height * i18n->getFontDY(kTitleKey));
    board->addChild(coinLabel);
    tutorialPoints.push_back(coinLabel->getPosition());
}

void SelectGameDialog::createAppearanceInterface() {
    const auto buy = [this](lx::Ref* sender) { buyCallback(sender); };

    AppearanceChooser::Setup backgrounds;
    backgrounds.miniPrefix = "mini_game_bg_";
    backgrounds.itemCount = ProgressRecord::kBackgroundCount;
    backgrounds.miniY = 0.5f * 0.84f;
    backgrounds.isAvailable = [](int i) { return GameInfo::getInstance()->isBgBought(i); };
    // The choice goes into GameInfo as soon as it is made; startGame() is where this dialog saves
    // it to the file.
    backgrounds.chosen = [](int i) { GameInfo::getInstance()->background = i; };
    backgrounds.buy = buy;
    bgChooser = AppearanceChooser::create(backgrounds);

    AppearanceChooser::Setup tileSets;
    tileSets.miniPrefix = "min_tiles_";
    tileSets.itemCount = ProgressRecord::kTileSetCount;
    tileSets.miniY = 0.45f * 0.84f;
    tileSets.withPlate = true;
    tileSets.isAvailable = [](int i) { return GameInfo::getInstance()->isTileBought(i); };
    tileSets.chosen = [](int i) { GameInfo::getInstance()->tileSet = i; };
    tileSets.buy = buy;
    tileChooser = AppearanceChooser::create(tileSets);
    // Both choosers or neither: if one fails, none is placed and the play and add-coins buttons
    // are not made.
    if (bgChooser == nullptr || tileChooser == nullptr) {
        return;
    }
    bgChooser->setPosition(0.18f * boardSize.width, 0.18f * boardSize.height);
    board->addChild(bgChooser);
    tileChooser->setPosition(0.53f * boardSize.width, 0.18f * boardSize.height);
    board->addChild(tileChooser);
    tutorialPoints.push_back(tileChooser->getPosition());
    createPlayButtons();
}

void SelectGameDialog::createPlayButtons() {
    playItem = MyMenuItem::create(SelectGamePlay, [this](lx::Ref* sender) { playCallback(sender); });
    playMenu = lx::Menu::create();
    playMenu->setPosition(lx::Vec2::ZERO);
    if (playItem != nullptr) {
        playItem->setPosition(0.82f * boardSize.width, 0.18f * boardSize.height);
        playMenu->addChild(playItem);
        tutorialPoints.push_back(playItem->getPosition());
    }
    MyMenuItem* addCoins = MyMenuItem::create(SelectGameAddCoins, [this](lx::Ref* sender) { buyCallback(sender); });
    addCoinsMenu = lx::Menu::create();
    addCoinsMenu->setPosition(lx::Vec2::ZERO);
    if (addCoins != nullptr) {
        // Must come before the button is placed, as fitting can narrow the label whose right edge
        // the button is set against.
        fitCoinLabelBeforeTitle(addCoins->getContentSize().width);
        addCoins->setAnchorPoint(lx::Vec2(0.0f, 0.5f));
        addCoins->setPosition(coinLabel->getBoundingBox().getMaxX(),
                              boardSize.height - 0.75f * addCoins->getContentSize().height);
        addCoinsMenu->addChild(addCoins);
    }
    board->addChild(playMenu);
    board->addChild(addCoinsMenu);
}

// A large count is drawn smaller rather than run, with the add-coins button after it, into the title.
void SelectGameDialog::fitCoinLabelBeforeTitle(float buttonWidth) {
    const float outlines = coinLabel->getContentSize().width - coinLabel->getTextSize().width;
    const float room = titleLeft - coinLabel->getPositionX() - buttonWidth - outlines;
    coinLabel->setMaxWidth(std::max(1.0f, room));
}

void SelectGameDialog::updateBG(int background) {
    if (bgChooser != nullptr) {
        bgChooser->showItem(background);
    }
}

void SelectGameDialog::updateTiles(int tileSet) {
    if (tileChooser != nullptr) {
        tileChooser->showItem(tileSet);
    }
}

void SelectGameDialog::createTutorial() {
    if (tutorialPoints.size() < static_cast<size_t>(SelectGameTutorial::kSteps) || bgChooser == nullptr) {
        return;
    }
    tutorial = SelectGameTutorial::create(board, tutorialPoints, [this] {
        playMenu->setEnabled(true);
        bgChooser->getArrowsMenu()->setEnabled(true);
        tileChooser->getArrowsMenu()->setEnabled(true);
    });
    if (tutorial == nullptr) {
        return;
    }
    // The guide's dragon is placed for the board in the middle of the 4:3 design screen; the
    // guide stands at the board's scale with that middle on the board's centre, so at any shape,
    // the board shrunk or not, the dragon keeps its place beside the parts it points at. (Placed
    // from the screen's own corner, it rose over the tabs on a short, wide screen.)
    const float scale = board->getScale();
    tutorial->setScale(scale);
    tutorial->setPosition(board->getPosition() - kGuideScreenMiddle * scale);
    addChild(tutorial);
    for (lx::Menu* hidden : {addCoinsMenu, backMenu}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    for (lx::Menu* held : {playMenu, bgChooser->getArrowsMenu(), tileChooser->getArrowsMenu()}) {
        held->setEnabled(false);
    }
}

void SelectGameDialog::boardRefitted(const lx::Rect& before) {
    if (tutorial == nullptr || before.size.width <= 0.0f) {
        return;
    }
    const lx::Rect after = board->getBoundingBox();
    const float ratio = after.size.width / before.size.width;
    tutorial->setScale(tutorial->getScale() * ratio);
    tutorial->setPosition(after.origin + (tutorial->getPosition() - before.origin) * ratio);
}

bool SelectGameDialog::onTouchBegan(lx::Touch* touch, lx::Event* /*event*/) {
    if (isHiding() || gameStarting) {
        return false;
    }
    if (isTutorialOn() && tutorial->advance()) {
        // Remembers the touch that moved the tutorial on. That tap may also end the tutorial, and
        // without the id the rest of it would reach the level table as a drag or a release it
        // never saw begin.
        tutorialTouchId = touch->getId();
        return true;
    }
    tutorialTouchId = -1;
    return levelTable->onTouchBegan(touch);
}

void SelectGameDialog::onTouchMoved(lx::Touch* touch, lx::Event* /*event*/) {
    if (isHiding() || gameStarting || isTutorialOn() || touch->getId() == tutorialTouchId) {
        return;
    }
    levelTable->onTouchMoved(touch);
}

void SelectGameDialog::onTouchEnded(lx::Touch* touch, lx::Event* /*event*/) {
    if (touch->getId() == tutorialTouchId) {
        tutorialTouchId = -1;
        return;
    }
    // A touch the table began while the guide's circle moved still ends there: an arrow it
    // pressed would otherwise run the row to its end with no finger down.
    if (isHiding() || gameStarting || isTutorialOn()) {
        levelTable->cancelTouch();
        return;
    }
    levelTable->onTouchEnded(touch);
}

void SelectGameDialog::backCallback(lx::Ref* /*sender*/) {
    if (isHiding() || gameStarting) {
        return;
    }
    playClickSound();
    hide();
}

void SelectGameDialog::playCallback(lx::Ref* /*sender*/) {
    if (isHiding() || gameStarting) {
        return;
    }
    playClickSound();
    // With no levels on show there is nothing to start, so the press only makes its click.
    if (!levelTable->hasShownLevels()) {
        return;
    }
    const GameInfo* info = GameInfo::getInstance();
    // The choosers can show items that are not bought yet, so ownership is checked at the moment
    // of playing. If both are missing, both shake.
    const bool backgroundOk = info->isBgBought(bgChooser->getShownItem());
    const bool tileSetOk = info->isTileBought(tileChooser->getShownItem());
    if (backgroundOk && tileSetOk) {
        startGame();
        return;
    }
    if (!backgroundOk) {
        bgChooser->shake();
    }
    if (!tileSetOk) {
        tileChooser->shake();
    }
}

void SelectGameDialog::startGame() {
    const int tileSet = tileChooser->getShownItem();
    if (const char* sheet = extraSheetFor(tileSet)) {
        lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    // Before the tile set is handed over: a preview switches the configuration to tile set 0.
    const LevelId level = chosenLevel();
    LevelCellPainter::measurePreview(level.layoutName());

    MTilesConfig* config = MTilesConfig::getInstance();
    config->background = bgChooser->getShownItem();
    config->tileSet = tileSet;
    config->loadConfig();

    gameStarting = true;
    disableMenus(holder);
    SceneRouter::goToPlay(PlaySetup::of(level));
}

// A shipped level is remembered in the progress file; an own layout only for this run, as a
// layout file named on the command line plays: no complexity or level of the store changes.
LevelId SelectGameDialog::chosenLevel() {
    GameInfo* info = GameInfo::getInstance();
    const int complexity = levelTable->getShownComplexity();
    if (complexity == LevelTable::kMyLayouts) {
        const MyLayoutFile* file = levelTable->getSelectedMyLayout();
        info->lastOwnLayout = file->fileName;
        return LevelId::layoutFile(file->path, file->digest);
    }
    info->lastOwnLayout.clear();
    info->gameComplexity = complexity;
    info->complexity = complexity;
    info->level = levelTable->getSelectedLevel();
    info->lastLevel[complexity] = info->level;
    info->saveToFile();
    return LevelId::shipped(complexity, info->level);
}

void SelectGameDialog::buyCallback(lx::Ref* /*sender*/) {
    if (isHiding() || gameStarting) {
        return;
    }
    playClickSound();
    hide();
    // Scheduled on the dialog itself, so the dialog has to outlast kShopDelay while it flies out.
    // hide() comes first, and isHiding() then turns away further presses.
    scheduleOnce([this](float elapsed) { scheduleBuyCallback(elapsed); }, kShopDelay, "openShop");
}

void SelectGameDialog::scheduleBuyCallback(float /*elapsed*/) {
    if (openShop) {
        openShop(shopForCoins);
    }
}

void SelectGameDialog::askForCoins() {
    if (isHiding() || gameStarting || shopForCoins) {
        return;
    }
    shopForCoins = true;
    for (lx::Node* counter : {static_cast<lx::Node*>(coinIcon), static_cast<lx::Node*>(coinLabel)}) {
        counter->runAction(AppearanceChooser::createShakeMotion());
    }
    // The shake is seen whole before the board flies out; meanwhile nothing else is pressed.
    disableMenus(holder);
    scheduleOnce(
        [this](float /*elapsed*/) {
            if (isHiding()) {
                return;  // closed by Escape meanwhile: no shop
            }
            hide();
            scheduleOnce([this](float elapsed) { scheduleBuyCallback(elapsed); }, kShopDelay, "openShop");
        },
        kCoinShakePause, "askForCoins");
}

void SelectGameDialog::refreshCoinLabel() {
    coinLabel->setString(Utils::intToStr(GameInfo::getInstance()->coins));
}

void SelectGameDialog::refreshPlayItem() {
    if (playItem != nullptr) {
        playItem->setEnabled(levelTable->hasShownLevels());
    }
}

// Names the additional sprite sheet of a tile set, or null when startGame() has nothing more to
// load.
const char* SelectGameDialog::extraSheetFor(int tileSet) {
    switch (tileSet) {
        case 2:
            return "tile2.plist";
        case 4:
            return "tile4.plist";
        default:
            return nullptr;
    }
}
