/*
 * Shows one row of level cells per tab in a clipped window and handles scrolling, choosing and
 * buying. The rows are stacked vertically, and updateTable slides all of them until the wanted one
 * is in the window, filling it with cells on its first showing. Touch handlers mostly set speeds
 * and flags, which update turns into movement on each frame; horizontal moves go through
 * scrollShownRow, which keeps the row in range. createComplexityButtons and createChooseLevel have
 * to run before tabs or touches are handled, since these use the nodes built there. The per-tab
 * arrays share the complexity as their index.
 */
#include "menus/LevelTable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/MLayoutFolder.h"
#include "dialogs/BaseDialog.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EaseActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"
#include "menus/LevelCellPainter.h"
#include "progress/GameInfo.h"
#include "ui/MyMenuItem.h"

namespace {

constexpr float kSlideSeconds = 0.3f;
// A touch that ends closer than this (times the content scale) to where it began is a tap.
constexpr float kTapDistance = 50.0f;
// Points per frame while an arrow is held.
constexpr float kArrowSpeed = 10.0f;
// Applied once per update, not per second. A flick of 10 points falls below kGlideRest after 135
// updates and has then carried the row just under 200 points.
constexpr float kGlideDecay = 0.95f;
constexpr float kGlideRest = 0.01f;
// The row's left edge rests this fraction of the window's width right of the window's left edge.
constexpr float kRowInset = 0.45f;

// One tab button: its sprite frame, the translation key of its text and its centre as a fraction
// of the board's width.
struct Tab {
    const char* frame;
    const char* key;
    float x;
    // The tab's text outline, also the panel's tint while its row is shown.
    lx::Color3B outline;
};

const Tab kTabs[LevelTable::kTabCount] = {
    {"sgame_easy.png", "sgame_easy", 0.135f, lx::Color3B(49, 74, 44)},
    {"sgame_medium.png", "sgame_medium", 0.378f, lx::Color3B(106, 45, 1)},
    {"sgame_hard.png", "sgame_hard", 0.622f, lx::Color3B(128, 17, 6)},
    {"sgame_mine.png", "sgame_mine", 0.865f, lx::Color3B(11, 77, 98)},
};

// The light colour tints the window's fill and the dark one the decoration on it; both are indexed
// by complexity like kTabs.
const lx::Color3B kLightColors[LevelTable::kTabCount] = {lx::Color3B(170, 221, 40), lx::Color3B(252, 212, 116),
                                                         lx::Color3B(255, 166, 158), lx::Color3B(150, 214, 232)};
const lx::Color3B kDarkColors[LevelTable::kTabCount] = {lx::Color3B(121, 185, 11), lx::Color3B(255, 180, 3),
                                                        lx::Color3B(229, 69, 55), lx::Color3B(47, 168, 200)};

const char* const kArrowFrames[LevelTable::kTabCount] = {"btn_green", "btn_yellow", "btn_red", "btn_teal"};

// The note of an empty layouts folder.
constexpr const char* kEmptyFolderKey = "sgame_mine_empty";
constexpr float kFolderPathSize = 24.0f;

// For values used as an index: -1 becomes the first tab, a number past the end the last one.
int clampComplexity(int complexity) {
    return std::clamp(complexity, 0, LevelTable::kTabCount - 1);
}

// A relative move, so rows and arrows at different places can shift by one common step and keep
// their distances.
lx::FiniteTimeAction* slideBy(const lx::Vec2& delta) {
    return lx::EaseBackOut::create(lx::MoveBy::create(kSlideSeconds, delta));
}

// An absolute move: where a marker ends does not depend on where an earlier slide had brought it.
lx::FiniteTimeAction* slideTo(const lx::Vec2& place) {
    return lx::EaseBackOut::create(lx::MoveTo::create(kSlideSeconds, place));
}

// With a content scale of 2 a touch may wander 100 points and still count as a tap.
float tapDistance() {
    return kTapDistance * lx::Director::getInstance()->getContentScaleFactor();
}

}  // namespace

LevelTable* LevelTable::create(const lx::Size& boardSize, lx::Texture2D* fillTexture) {
    return lx::create<LevelTable>(boardSize, fillTexture);
}

bool LevelTable::init(const lx::Size& size, lx::Texture2D* fill) {
    // The fill texture is needed for both the panel and the window's background. Only sizes are
    // set here; the nodes come with the create methods.
    if (!Node::init() || fill == nullptr) {
        return false;
    }
    boardSize = size;
    fillTexture = fill;
    // The window is lower than the panel, and rows stand one panel height apart. On a board 1000
    // high the window reaches 124 from its middle, while the next row begins at 282 - 124 = 158,
    // out of sight.
    viewSize = lx::Size(boardSize.width * 0.9612f, boardSize.height * 0.248f);
    panelSize = lx::Size(boardSize.width * 0.98f, boardSize.height * 0.282f);
    setContentSize(boardSize);
    return true;
}

void LevelTable::createComplexityButtons(int markedComplexity) {
    complexityMarker = lx::Sprite::createWithSpriteFrameName("sgame_layer_active.png");
    addChild(complexityMarker);
    I18n* i18n = I18n::getInstance();
    for (int k = 0; k < kTabCount; ++k) {
        const Tab& tab = kTabs[k];
        lx::Sprite* button = lx::Sprite::createWithSpriteFrameName(tab.frame);
        button->setPosition(boardSize.width * tab.x, boardSize.height * 0.76f);
        addChild(button);
        complexityButtons[k] = button;

        lx::Label* label = TranslatedLabel::create(tab.key, lx::Size::ZERO, lx::TextHAlignment::LEFT);
        label->setTextColor(lx::Color4B(247, 212, 148, 255));
        label->enableOutline(lx::Color4B(tab.outline.r, tab.outline.g, tab.outline.b, 255), 10.0f);
        const lx::Size& tabSize = button->getContentSize();
        label->setPosition(tabSize.width * 0.5f, tabSize.height * i18n->getFontDY(tab.key));
        button->addChild(label);
    }
    // Placed last because it copies the position of a button that the loop has just created.
    complexityMarker->setPosition(complexityButtons[clampComplexity(markedComplexity)]->getPosition());
}

// Builds the window with its empty rows. Everything starts in the colours of complexity 1, the row
// that rowY puts in the middle of the window; cells are added later by updateTable.
void LevelTable::createChooseLevel() {
    panel = lx::Sprite::createWithTexture(fillTexture.get());
    panel->setColor(kTabs[1].outline);
    panel->setPosition(boardSize.width * 0.5f, boardSize.height * 0.48f);
    addChild(panel);

    lx::DrawNode* stencil = lx::DrawNode::create();
    // Half of viewSize: 0.4806 is half of 0.9612 and 0.124 half of 0.248. The tap and buy button
    // tests use viewSize, so the stencil has to change with it.
    const lx::Vec2 corner(boardSize.width * 0.4806f, boardSize.height * 0.124f);
    stencil->drawSolidRect(-corner, corner, lx::Color4B(255, 255, 255, 255));
    tableClip = lx::ClippingNode::create(stencil);
    tableClip->setPosition(panel->getPosition());
    addChild(tableClip);

    viewFill = lx::Sprite::createWithTexture(fillTexture.get());
    viewFill->setColor(kLightColors[1]);
    tableClip->addChild(viewFill);
    viewDecor = lx::Sprite::createWithSpriteFrameName("sgame_bg.png");
    viewDecor->setAnchorPoint(lx::Vec2(0.6f, 0.5f));
    viewDecor->setColor(kDarkColors[1]);
    tableClip->addChild(viewDecor);

    for (int k = 0; k < kTabCount; ++k) {
        lx::Sprite* row = lx::Sprite::create();
        // A first size that gives the row its height. finishRow widens it once the cells are
        // known.
        row->setContentSize(viewSize);
        row->setAnchorPoint(lx::Vec2(0.0f, 0.5f));
        row->setPosition(getMaxRowX(), rowY(k));
        tableClip->addChild(row);
        levelRows[k] = row;
        lx::Sprite* marker = lx::Sprite::createWithSpriteFrameName("sgame_level_active.png");
        marker->setAnchorPoint(lx::Vec2(0.5f, 0.52f));
        // Shown on its chosen cell once the row is built; until then it would glow in the
        // window's corner from the row above.
        marker->setVisible(false);
        row->addChild(marker);
        levelMarkers[k] = marker;
    }
    // Comes after the rows so that the arrows are later children of the clip than the cells they
    // overlap.
    createButtons();
}

void LevelTable::createButtons() {
    for (int k = 0; k < kTabCount; ++k) {
        const std::string frame = std::string(kArrowFrames[k]) + ".png";
        lx::Sprite* left = lx::Sprite::createWithSpriteFrameName(frame);
        left->setFlippedX(true);
        left->setAnchorPoint(lx::Vec2(0.0f, 0.5f));
        // Anchored at its outer edge 0.51 window widths from the middle, so the last hundredth of
        // the window's width is cut off by the clip. The right arrow mirrors this.
        left->setPosition(-0.51f * viewSize.width, rowY(k));
        tableClip->addChild(left);
        leftArrows[k] = left;
        lx::Sprite* right = lx::Sprite::createWithSpriteFrameName(frame);
        right->setAnchorPoint(lx::Vec2(1.0f, 0.5f));
        right->setPosition(0.51f * viewSize.width, rowY(k));
        tableClip->addChild(right);
        rightArrows[k] = right;
    }
}

// Fills one row from the stored progress. It appends to levelCells, so it must run once per row;
// updateTable checks tilesBuilt for that.
void LevelTable::createTiles(int complexity) {
    const int k = clampComplexity(complexity);
    if (k == kMyLayouts) {
        createMyLayoutTiles();
        return;
    }
    GameInfo* info = GameInfo::getInstance();
    lx::Node* row = levelRows[k];
    const float rowHeight = row->getContentSize().height;
    const int count = info->getLevelCount(k);
    std::vector<lx::MenuItem*> buyButtons;
    float a = 0.0f;
    float lastWidth = 0.0f;
    for (int i = 0; i < count; ++i) {
        const LevelCellPainter::Look look = LevelCellPainter::lookOf(k, i);
        const lx::RefPtr<lx::Texture2D> picture = LevelCellPainter::paint(k, i, look);
        lx::Sprite* cell = lx::Sprite::createWithTexture(picture.get());
        // Off-screen pictures are stored upside down, so the sprite turns them back.
        cell->setFlippedY(true);
        cell->setTag(i);
        const float width = cell->getContentSize().width;
        if (look == LevelCellPainter::Look::Closed) {
            MyMenuItem* buy = MyMenuItem::create(SelectGameBuy, [this](lx::Ref* sender) { buyLevelCallback(sender); });
            if (buy != nullptr) {
                // buyLevelCallback reads the level from this tag.
                buy->setTag(i);
                buy->setPosition(a + 0.6f * width, 0.3f * rowHeight);
                buyButtons.push_back(buy);
            }
        }
        // The variable a is where the cell's slot begins. With cells 200 wide the centres are 120,
        // 340 and 560, which leaves a gap of 20 before each cell.
        cell->setPosition(a + 0.6f * width, 0.5f * rowHeight);
        row->addChild(cell);
        levelCells[k].push_back(cell);
        a += 1.1f * width;
        lastWidth = width;
    }

    if (count > 0) {
        // The stored level may lie past the end when there are fewer layouts now: 12 of 10 levels
        // becomes 9.
        selectedLevels[k] = std::clamp(info->lastLevel[k], 0, count - 1);
        levelMarkers[k]->setPosition(levelCells[k][selectedLevels[k]]->getPosition());
        levelMarkers[k]->setVisible(true);
    } else {
        lx::log("LevelTable: no layout files for complexity %d, nothing to play there", k);
        levelMarkers[k]->setVisible(false);
        selectedLevels[k] = 0;
    }
    finishRow(k, std::move(buyButtons), a, lastWidth);
}

void LevelTable::finishRow(int complexity, std::vector<lx::MenuItem*> buyButtons, float a, float lastWidth) {
    const int k = complexity;
    lx::Node* row = levelRows[k];
    const float rowHeight = row->getContentSize().height;
    // Made even without buttons, as for the player's own layouts, so a finished row has a menu.
    buyMenus[k] = lx::Menu::createWithArray(buyButtons);
    buyMenus[k]->setPosition(lx::Vec2::ZERO);
    row->addChild(buyMenus[k]);
    // Adds the gap after the last cell: three cells of 200 give 660 + 20 = 680. A row is at least
    // as wide as the window, which keeps getMinRowX below getMaxRowX.
    const float rowEnd = std::max(a + 0.1f * lastWidth, viewSize.width);
    // The row is anchored at its left edge, so widening it moves none of the cells.
    row->setContentSize(lx::Size(rowEnd, rowHeight));
    tilesBuilt[k] = true;
    enableVisibleBuyButtons();
}

void LevelTable::createMyLayoutTiles() {
    const int k = kMyLayouts;
    lx::Node* row = levelRows[k];
    const float rowHeight = row->getContentSize().height;
    myLayouts = MyLayoutsShelf::scan(MLayoutFolder::path());
    // Runs parallel to myLayouts and levelCells[k]; the cell tags are the same index.
    myLayoutsDrawn.assign(myLayouts.size(), false);
    float a = 0.0f;
    float lastWidth = 0.0f;
    for (size_t i = 0; i < myLayouts.size(); ++i) {
        // A bare card until it comes into view: the folder is read now, the miniatures later.
        lx::Sprite* cell = lx::Sprite::createWithSpriteFrameName("sgame_tile.png");
        cell->setTag(static_cast<int>(i));
        const float width = cell->getContentSize().width;
        cell->setPosition(a + 0.6f * width, 0.5f * rowHeight);
        row->addChild(cell);
        levelCells[k].push_back(cell);
        a += 1.1f * width;
        lastWidth = width;
    }
    // The first playable file becomes the choice. If there is none the index stays 0 with the
    // marker hidden, and getSelectedMyLayout answers null.
    selectedLevels[k] = 0;
    const auto playable =
        std::find_if(myLayouts.begin(), myLayouts.end(), [](const MyLayoutFile& file) { return file.playable(); });
    if (playable != myLayouts.end()) {
        selectedLevels[k] = static_cast<int>(playable - myLayouts.begin());
        levelMarkers[k]->setPosition(levelCells[k][selectedLevels[k]]->getPosition());
        levelMarkers[k]->setVisible(true);
    } else {
        levelMarkers[k]->setVisible(false);
    }
    if (myLayouts.empty()) {
        createMyLayoutsNote(rowHeight);
    }
    // finishRow has to come first: it sets tilesBuilt, without which drawMyLayoutsInView returns
    // at once.
    finishRow(k, {}, a, lastWidth);
    drawMyLayoutsInView();
}

void LevelTable::createMyLayoutsNote(float rowHeight) {
    lx::Node* note = lx::Node::create();
    // The row rests with its left edge 0.45 window widths left of the middle, so the same distance
    // to the right within the row is the middle of the window.
    const float middle = -getMaxRowX();
    lx::Label* how = TranslatedLabel::create(kEmptyFolderKey, lx::Size(0.8f * viewSize.width, 0.5f * rowHeight),
                                             lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
    BaseDialog::styleBoardText(how, 8.0f);
    how->setPosition(middle, rowHeight * 0.62f);
    note->addChild(how);
    lx::Label* where = TranslatedLabel::createWithText(MLayoutFolder::path(), kFolderPathSize);
    where->setAlignment(lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
    where->setMaxWidth(0.85f * viewSize.width);
    BaseDialog::styleBoardText(where, 5.0f);
    where->setPosition(middle, rowHeight * 0.25f);
    note->addChild(where);
    levelRows[kMyLayouts]->addChild(note);
    myLayoutsNote = note;
}

void LevelTable::drawMyLayoutsInView() {
    const int k = kMyLayouts;
    if (!tilesBuilt[k]) {
        return;
    }
    const lx::Node* row = levelRows[k];
    // The row's left edge in window coordinates, where 0 is the middle.
    const float rowLeft = row->getPositionX() - row->getAnchorPointInPoints().x;
    for (size_t i = 0; i < myLayouts.size(); ++i) {
        if (myLayoutsDrawn[i]) {
            continue;
        }
        lx::Sprite* cell = levelCells[k][i];
        const float width = cell->getContentSize().width;
        const float centre = rowLeft + cell->getPositionX();
        // A cell is painted one cell width before its edge enters the window. With a window of
        // 1000 and cells of 200, centres up to 800 from the middle qualify.
        if (std::abs(centre) > 0.5f * viewSize.width + 1.5f * width) {
            continue;
        }
        const lx::RefPtr<lx::Texture2D> picture = LevelCellPainter::paintMyLayout(myLayouts[i]);
        cell->setTexture(picture.get());
        cell->setFlippedY(true);
        // Each picture is painted once per scan, so the calls from update cost little after that.
        myLayoutsDrawn[i] = true;
    }
}

// Reads the folder again and rebuilds the row, keeping the choice by file name because indexes may
// shift. A row that was not built yet needs nothing, as its first showing scans the folder anyway.
void LevelTable::reloadMyLayouts() {
    const int k = kMyLayouts;
    if (!tilesBuilt[k]) {
        return;
    }
    const MyLayoutFile* chosen = getSelectedMyLayout();
    // Copied, because the scan in createMyLayoutTiles replaces myLayouts and leaves the pointer
    // dangling.
    const std::string chosenName = chosen != nullptr ? chosen->fileName : std::string();
    for (lx::Sprite* cell : levelCells[k]) {
        cell->removeFromParent();
    }
    levelCells[k].clear();
    for (lx::Node* gone : {static_cast<lx::Node*>(buyMenus[k]), myLayoutsNote}) {
        if (gone != nullptr) {
            gone->removeFromParent();
        }
    }
    // The nodes are gone from the row; null makes enableVisibleBuyButtons skip this menu until
    // finishRow sets a new one.
    buyMenus[k] = nullptr;
    myLayoutsNote = nullptr;
    tilesBuilt[k] = false;
    // A slide still running would carry the marker to where the chosen cell was.
    levelMarkers[k]->stopAllActions();
    createMyLayoutTiles();
    // If the file is gone or no longer playable, the first playable one chosen by
    // createMyLayoutTiles stands.
    selectMyLayout(chosenName);
    // scrollToShow works on the shown row, so it is left out while another tab is open.
    if (shownComplexity == k && !levelCells[k].empty()) {
        scrollToShow(levelCells[k][selectedLevels[k]]);
    }
    if (shownChanged) {
        shownChanged();
    }
}

bool LevelTable::hasShownLevels() const {
    if (shownComplexity == kMyLayouts) {
        return getSelectedMyLayout() != nullptr;
    }
    return !levelCells[shownComplexity].empty();
}

const MyLayoutFile* LevelTable::getSelectedMyLayout() const {
    const int chosen = selectedLevels[kMyLayouts];
    if (chosen < 0 || chosen >= static_cast<int>(myLayouts.size()) || !myLayouts[chosen].playable()) {
        return nullptr;
    }
    // Points into myLayouts and is valid only until the next scan.
    return &myLayouts[chosen];
}

void LevelTable::selectMyLayout(const std::string& fileName) {
    for (size_t i = 0; i < myLayouts.size(); ++i) {
        if (myLayouts[i].fileName == fileName && myLayouts[i].playable()) {
            selectedLevels[kMyLayouts] = static_cast<int>(i);
            levelMarkers[kMyLayouts]->setPosition(levelCells[kMyLayouts][i]->getPosition());
            return;
        }
    }
}

bool LevelTable::isMyLayoutDrawn(int i) const {
    return i >= 0 && i < static_cast<int>(myLayoutsDrawn.size()) && myLayoutsDrawn[i];
}

bool LevelTable::isOpen(int complexity, int level) const {
    if (complexity == kMyLayouts) {
        return level >= 0 && level < static_cast<int>(myLayouts.size()) && myLayouts[level].playable();
    }
    return GameInfo::getInstance()->isLevelBought(complexity, level);
}

void LevelTable::updateTable(int complexity) {
    const int k = clampComplexity(complexity);
    // Computed before shownComplexity changes. From tab 1 to tab 3 it is +2 panel heights, which
    // lifts row 3 from -2 to 0. Choosing the shown tab again gives 0.
    const float delta = static_cast<float>(k - shownComplexity) * panelSize.height;
    // Built before the slide starts, so the row comes in with its cells.
    if (!tilesBuilt[k]) {
        createTiles(k);
    }
    viewFill->runAction(lx::TintTo::create(kSlideSeconds, kLightColors[k]));
    viewDecor->runAction(lx::TintTo::create(kSlideSeconds, kDarkColors[k]));
    panel->runAction(lx::TintTo::create(kSlideSeconds, kTabs[k].outline));
    for (int j = 0; j < kTabCount; ++j) {
        for (lx::Node* node :
             {levelRows[j], static_cast<lx::Node*>(leftArrows[j]), static_cast<lx::Node*>(rightArrows[j])}) {
            node->runAction(slideBy(lx::Vec2(0.0f, delta)));
        }
    }
    shownComplexity = k;
    if (shownChanged) {
        shownChanged();
    }
}

void LevelTable::paintArrow(lx::Sprite* arrow, int complexity, bool lit) {
    // A number outside the tabs falls back to the first arrow frame instead of reading past the
    // array.
    const char* base = kArrowFrames[complexity > 0 && complexity < kTabCount ? complexity : 0];
    arrow->setSpriteFrame(std::string(base) + (lit ? "_clicked.png" : ".png"));
}

void LevelTable::setLeftBtnClicked(int complexity) {
    // The shown row decides which arrow is repainted; the argument only picks its colour. The
    // other three setters work the same way.
    paintArrow(leftArrows[shownComplexity], complexity, true);
}

void LevelTable::setRightBtnClicked(int complexity) {
    paintArrow(rightArrows[shownComplexity], complexity, true);
}

void LevelTable::setLeftBtnUnclicked(int complexity) {
    paintArrow(leftArrows[shownComplexity], complexity, false);
}

void LevelTable::setRightBtnUnclicked(int complexity) {
    paintArrow(rightArrows[shownComplexity], complexity, false);
}

bool LevelTable::onTouchBegan(const lx::Touch* touch) {
    // A new touch stops a glide that is still running.
    flickVelocity = 0.0f;
    touchStart = touch->getLocation();
    const lx::Vec2 p = tableClip->convertTouchToNodeSpace(touch);
    if (levelRows[shownComplexity]->getBoundingBox().containsPoint(p)) {
        dragOn = true;
    }
    arrowHeld = false;
    if (leftArrows[shownComplexity]->getBoundingBox().containsPoint(p)) {
        // The left arrow moves the row to the right, towards the first levels. update applies this
        // speed for as long as arrowHeld keeps the glide from overwriting it.
        scrollSpeed = kArrowSpeed;
        arrowHeld = true;
    }
    if (rightArrows[shownComplexity]->getBoundingBox().containsPoint(p)) {
        scrollSpeed = -kArrowSpeed;
        arrowHeld = true;
    }
    return true;
}

void LevelTable::onTouchMoved(const lx::Touch* touch) {
    if (!dragOn) {
        return;
    }
    const lx::Vec2 delta = touch->getDelta();
    // Recorded even for a movement below the tap distance; update glides on with the last value.
    flickVelocity = delta.x;
    if (std::trunc(touchStart.distance(touch->getLocation())) <= tapDistance()) {
        return;
    }
    scrollShownRow(levelRows[shownComplexity]->getPositionX() + delta.x / viewSize.width, delta.x);
}

void LevelTable::onTouchEnded(const lx::Touch* touch) {
    dragOn = false;
    arrowHeld = false;
    // From here on update takes its speed from flickVelocity, which decays to rest.
    glideOn = true;
    chooseTabAt(convertTouchToNodeSpace(touch));
    // The tabs are tested at the end of any touch, the cells only after a tap, so dragging the row
    // chooses no level.
    if (touchStart.distance(touch->getLocation()) < tapDistance()) {
        selectCellAt(touch->getLocation());
    }
    setRightBtnUnclicked(shownComplexity);
    setLeftBtnUnclicked(shownComplexity);
    scrollSpeed = 0.0f;
}

// Ends a touch without choosing anything. Unlike onTouchEnded it clears flickVelocity, so no glide
// follows.
void LevelTable::cancelTouch() {
    dragOn = false;
    arrowHeld = false;
    flickVelocity = 0.0f;
    scrollSpeed = 0.0f;
    setRightBtnUnclicked(shownComplexity);
    setLeftBtnUnclicked(shownComplexity);
}

void LevelTable::update(float /*dt*/) {
    if (glideOn && !arrowHeld && levelRows[shownComplexity] != nullptr) {
        // Taken before the decay, so the first glide step has the full speed of the flick.
        scrollSpeed = flickVelocity;
        flickVelocity *= kGlideDecay;
        if (flickVelocity > -kGlideRest && flickVelocity < kGlideRest) {
            // At rest: a speed this small would keep an arrow lit for half a minute more.
            flickVelocity = 0.0f;
            scrollSpeed = 0.0f;
            setRightBtnUnclicked(shownComplexity);
            setLeftBtnUnclicked(shownComplexity);
        }
    }
    if (scrollSpeed != 0.0f) {
        scrollShownRow(levelRows[shownComplexity]->getPositionX() + scrollSpeed, scrollSpeed);
    }
    // Done after the scroll and on every update, since a tab slide moves the rows as well.
    enableVisibleBuyButtons();
    drawMyLayoutsInView();
}

// Puts the shown row at x, held within its range, and lights the arrow on the side it moves
// towards. Only the sign of direction counts: positive lights the left arrow, negative the right
// one, and 0 lights none. At a limit the arrow of that side goes dark.
void LevelTable::scrollShownRow(float x, float direction) {
    lx::Node* row = levelRows[shownComplexity];
    if (x > getMaxRowX()) {
        x = getMaxRowX();
        setLeftBtnUnclicked(shownComplexity);
    } else if (direction > 0.0f) {
        setLeftBtnClicked(shownComplexity);
        setRightBtnUnclicked(shownComplexity);
    }
    if (x < getMinRowX(shownComplexity)) {
        x = getMinRowX(shownComplexity);
        setRightBtnUnclicked(shownComplexity);
    } else if (direction < 0.0f) {
        setRightBtnClicked(shownComplexity);
        setLeftBtnUnclicked(shownComplexity);
    }
    // Keeps the y of this moment, because a tab slide may still be moving the row vertically.
    row->setPosition(x, row->getPositionY());
}

void LevelTable::chooseTabAt(const lx::Vec2& location) {
    for (int k = 0; k < kTabCount; ++k) {
        if (complexityButtons[k]->getBoundingBox().containsPoint(location)) {
            chooseComplexity(k);
        }
    }
}

void LevelTable::chooseComplexity(int complexity) {
    if (complexity < 0 || complexity >= kTabCount || complexityButtons[complexity] == nullptr) {
        return;
    }
    complexityMarker->runAction(slideTo(complexityButtons[complexity]->getPosition()));
    BaseDialog::playClickSound();
    updateTable(complexity);
}

bool LevelTable::stepChosenLevel(int by) {
    const int k = shownComplexity;
    const auto& cells = levelCells[k];
    const int count = static_cast<int>(cells.size());
    // Passes over levels that are not open: from 1 with level 2 closed, a step of +1 lands on 3.
    // There is no wrapping, and a step of 0 would not advance, so it ends the loop at once.
    for (int i = selectedLevels[k] + by; by != 0 && i >= 0 && i < count; i += by) {
        if (isOpen(k, cells[i]->getTag())) {
            BaseDialog::playClickSound();
            selectedLevels[k] = cells[i]->getTag();
            levelMarkers[k]->runAction(slideTo(cells[i]->getPosition()));
            scrollToShow(cells[i]);
            return true;
        }
    }
    return false;
}

// The row's x plus a cell's x is the cell's place in the window, whose middle is at 0.
void LevelTable::scrollToShow(const lx::Sprite* cell) {
    if (cell == nullptr) {
        return;
    }
    lx::Node* row = levelRows[shownComplexity];
    const float half = cell->getContentSize().width * 0.5f;
    const float inWindow = row->getPositionX() + cell->getPositionX();
    const float edge = viewSize.width * 0.5f;
    float x = row->getPositionX();
    if (inWindow - half < -edge) {
        x = -edge + half - cell->getPositionX();
    } else if (inWindow + half > edge) {
        // Moves the row just far enough: with a window of 1000, a cell of 200 at 1100 and the row
        // at -450, the cell's centre is at 650, so the row goes to 500 - 100 - 1100 = -700.
        x = edge - half - cell->getPositionX();
    }
    // Stops a glide, which would carry the cell out of view again.
    glideOn = false;
    flickVelocity = 0.0f;
    scrollSpeed = 0.0f;
    scrollShownRow(x, 0.0f);
    enableVisibleBuyButtons();
    drawMyLayoutsInView();
}

void LevelTable::selectCellAt(const lx::Vec2& location) {
    // Cells beyond the window's edges are hidden by the clip, so they take no taps either.
    const lx::Vec2 inWindow = tableClip->convertToNodeSpace(location);
    if (std::abs(inWindow.x) > viewSize.width * 0.5f || std::abs(inWindow.y) > viewSize.height * 0.5f) {
        return;
    }
    const int k = shownComplexity;
    const lx::Vec2 q = levelRows[k]->convertToNodeSpace(location);
    for (lx::Sprite* cell : levelCells[k]) {
        // A closed cell does not become the choice; only its buy button reacts.
        if (cell->getBoundingBox().containsPoint(q) && isOpen(k, cell->getTag())) {
            BaseDialog::playClickSound();
            selectedLevels[k] = cell->getTag();
            levelMarkers[k]->runAction(slideTo(cell->getPosition()));
        }
    }
}

void LevelTable::enableVisibleBuyButtons() {
    for (int k = 0; k < kTabCount; ++k) {
        if (buyMenus[k] == nullptr) {
            continue;
        }
        const lx::Node* row = levelRows[k];
        // The menu sits at the row's origin, so a button's position counted from here is its place
        // in the window. Buttons of rows above or below fall outside the height and are switched
        // off, as clipping hides them but does not disable them.
        const lx::Vec2 rowOrigin = row->getPosition() - row->getAnchorPointInPoints();
        for (lx::Node* child : buyMenus[k]->getChildren()) {
            auto* button = static_cast<lx::MenuItem*>(child);
            const lx::Vec2 centre = rowOrigin + button->getPosition();
            const bool inWindow = std::abs(centre.x) <= viewSize.width * 0.5f &&
                                  std::abs(centre.y) <= viewSize.height * 0.5f && button->isVisible();
            if (button->isEnabled() != inWindow) {
                button->setEnabled(inWindow);
            }
        }
    }
}

void LevelTable::buyLevelCallback(lx::Ref* sender) {
    BaseDialog::playClickSound();
    auto* button = dynamic_cast<lx::MenuItem*>(sender);
    if (button == nullptr) {
        return;
    }
    // The menu holding the button tells the complexity, its tag the level.
    const auto owner = std::find(buyMenus.begin(), buyMenus.end(), button->getParent());
    const int level = button->getTag();
    if (owner == buyMenus.end()) {
        return;
    }
    const int k = static_cast<int>(owner - buyMenus.begin());
    if (level < 0 || level >= static_cast<int>(levelCells[k].size())) {
        return;
    }
    GameInfo* info = GameInfo::getInstance();
    if (!info->buyLevel(k, level)) {
        // Only a lack of coins is reported; a purchase refused with enough coins ends silently.
        if (info->coins < GameInfo::kLevelPrice && tooFewCoins) {
            tooFewCoins();
        }
        return;
    }
    // Being invisible also keeps enableVisibleBuyButtons from enabling it again.
    button->setVisible(false);
    button->setEnabled(false);
    const lx::RefPtr<lx::Texture2D> picture = LevelCellPainter::paint(k, level, LevelCellPainter::Look::Open);
    // The cell has been flipped since createTiles, so the new upside-down picture needs no further
    // turn.
    levelCells[k][level]->setTexture(picture.get());
    if (coinsChanged) {
        coinsChanged();
    }
    info->saveToFile();
}

lx::Vec2 LevelTable::getTutorialPoint() const {
    // 1.65 times the panel's middle is 0.825 of the board's width, in the right part of the
    // window.
    return lx::Vec2(panel->getPositionX() * 1.65f, panel->getPositionY());
}

float LevelTable::rowY(int complexity) const {
    // Gives +1, 0, -1 and -2 panel heights for the four tabs, the layout before any slide.
    return static_cast<float>(1 - complexity) * panelSize.height;
}

float LevelTable::getMinRowX(int complexity) const {
    // At this x the row's right end stands 0.45 window widths right of the middle. With a window
    // of 1000 and a row of 2500 it is -2050, against a maximum of -450.
    return kRowInset * viewSize.width - levelRows[complexity]->getContentSize().width;
}

float LevelTable::getMaxRowX() const {
    return -kRowInset * viewSize.width;
}
