#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"
#include "progress/ProgressRecord.h"

// The middle of the level selection: the three complexity tabs and a tinted panel with a
// clipped window showing one horizontal row of level cells per complexity, one row at a time.
// A tab slides the rows so that its row fills the window; the row scrolls by dragging and
// flicking; a tap selects an open cell; a closed cell's buy button opens it for coins.
// It lies on the dialog board at the board's origin, so its positions are the board's.
class LevelTable : public lx::Node {
public:
    static constexpr int kComplexities = ProgressRecord::kComplexityCount;

    // The table for a board of boardSize; fillTexture is the plain white texture of the
    // panel's size that the panel and the window's fill are made of.
    static LevelTable* create(const lx::Size& boardSize, lx::Texture2D* fillTexture);
    using lx::Node::init;
    bool init(const lx::Size& boardSize, lx::Texture2D* fillTexture);

    // The three tabs with the marker under the tab of `markedComplexity`.
    void createComplexityButtons(int markedComplexity);
    // Panel, window and the three empty rows with their markers and arrows.
    void createChooseLevel();
    // The two arrows at the window's edges for every row.
    void createButtons();
    // Draws the row of one complexity: one off-screen picture per level.
    void createTiles(int complexity);
    // Shows one complexity: builds its row the first time, retints and slides the rows.
    void updateTable(int complexity);

    void setLeftBtnClicked(int complexity);
    void setRightBtnClicked(int complexity);
    void setLeftBtnUnclicked(int complexity);
    void setRightBtnUnclicked(int complexity);

    // The table's share of the dialog's touches; began takes every touch.
    bool onTouchBegan(const lx::Touch* touch);
    void onTouchMoved(const lx::Touch* touch);
    void onTouchEnded(const lx::Touch* touch);
    // The end of a touch whose tap does not count (the tutorial talks, the dialog leaves): a
    // held arrow or a drag stops where it is, with no glide after it.
    void cancelTouch();
    // The glide and the held arrows: a fixed number of points per frame.
    void update(float dt) override;

    // Left and Right: the next (by > 0) or previous open level of the shown row becomes the
    // chosen one, and the row scrolls to show it whole. False when there is none that way.
    bool stepChosenLevel(int by);
    // PageUp and PageDown: the tab of `complexity` is chosen as a tap on it would be; nothing
    // for a complexity that does not exist.
    void chooseComplexity(int complexity);

    // A closed level's buy button (its tag is the level): opens it for coins, redraws its cell
    // in the open look and saves; with too few coins it changes nothing and runs tooFewCoins.
    void buyLevelCallback(lx::Ref* sender);

    // Run after a buy changed the coins, and after the shown complexity changed.
    std::function<void()> coinsChanged;
    // Run when a buy finds too few coins.
    std::function<void()> tooFewCoins;
    std::function<void()> shownChanged;

    int getShownComplexity() const { return shownComplexity; }
    // The level chosen in the shown complexity: each row keeps its own choice.
    int getSelectedLevel() const { return selectedLevels[shownComplexity]; }
    // Whether the shown complexity has a level to play.
    bool hasShownLevels() const { return !levelCells[shownComplexity].empty(); }
    bool isRowBuilt(int complexity) const { return tilesBuilt[complexity]; }
    // Where the tutorial's circle points at the table, in the board's space.
    lx::Vec2 getTutorialPoint() const;

    lx::Node* getRow(int complexity) const { return levelRows[complexity]; }
    const std::vector<lx::Sprite*>& getCells(int complexity) const { return levelCells[complexity]; }
    lx::Menu* getBuyMenu(int complexity) const { return buyMenus[complexity]; }
    lx::Sprite* getLevelMarker(int complexity) const { return levelMarkers[complexity]; }
    lx::Sprite* getLeftArrow(int complexity) const { return leftArrows[complexity]; }
    lx::Sprite* getRightArrow(int complexity) const { return rightArrows[complexity]; }
    lx::Sprite* getTab(int complexity) const { return complexityButtons[complexity]; }
    lx::Sprite* getComplexityMarker() const { return complexityMarker; }
    lx::Sprite* getPanel() const { return panel; }
    lx::Sprite* getViewFill() const { return viewFill; }
    lx::ClippingNode* getClip() const { return tableClip; }
    const lx::Size& getViewSize() const { return viewSize; }
    float getScrollSpeed() const { return scrollSpeed; }
    float getFlickVelocity() const { return flickVelocity; }
    // The row's x limits: the right end's and the first cells' place.
    float getMinRowX(int complexity) const;
    float getMaxRowX() const;

private:
    // Row k's resting y in the window's space while row 1 is shown.
    float rowY(int complexity) const;
    // Moves the shown row to x within its limits, painting the arrows by the direction.
    void scrollShownRow(float x, float direction);
    // A tap at `location` selects the open cell under it in the shown row.
    void selectCellAt(const lx::Vec2& location);
    // A tab under `location` is chosen (also the shown one).
    void chooseTabAt(const lx::Vec2& location);
    // Scrolls the shown row, if need be, until `cell` lies whole in the window.
    void scrollToShow(const lx::Sprite* cell);
    // Only buy buttons whose centre lies in the window take taps: the rows above and below
    // and the cells beyond the window's edges are hidden, not gone.
    void enableVisibleBuyButtons();
    // Sets the left or right arrow of the shown row to its normal or lit frame.
    void paintArrow(lx::Sprite* arrow, int complexity, bool lit);

    lx::Size boardSize;
    lx::RefPtr<lx::Texture2D> fillTexture;
    bool glideOn = false;
    std::array<bool, kComplexities> tilesBuilt{};
    int shownComplexity = 1;
    std::array<int, kComplexities> selectedLevels{};
    std::array<lx::Sprite*, kComplexities> complexityButtons{};
    lx::Sprite* complexityMarker = nullptr;
    float scrollSpeed = 0.0f;
    lx::Size viewSize;
    lx::Size panelSize;
    lx::Sprite* panel = nullptr;
    lx::Sprite* viewFill = nullptr;
    lx::Sprite* viewDecor = nullptr;
    lx::ClippingNode* tableClip = nullptr;
    std::array<lx::Node*, kComplexities> levelRows{};
    std::array<lx::Sprite*, kComplexities> levelMarkers{};
    std::array<lx::Sprite*, kComplexities> leftArrows{};
    std::array<lx::Sprite*, kComplexities> rightArrows{};
    std::array<std::vector<lx::Sprite*>, kComplexities> levelCells;
    std::array<lx::Menu*, kComplexities> buyMenus{};
    float flickVelocity = 0.0f;
    lx::Vec2 touchStart;
    bool dragOn = false;
    // A finger on an arrow: the row runs at the arrow's speed until it lifts, whatever glide
    // an earlier flick left behind.
    bool arrowHeld = false;
};
