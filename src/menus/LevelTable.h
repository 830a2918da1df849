#pragma once

#include <array>
#include <functional>
#include <vector>

#include "board/MyLayoutsShelf.h"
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

// The middle of the level selection: the three complexity tabs and the tab of the player's own
// layouts, and a tinted panel with a clipped window showing one horizontal row of level cells
// per tab, one row at a time. A tab slides the rows so that its row fills the window; the row
// scrolls by dragging and flicking; a tap selects an open cell; a closed cell's buy button opens
// it for coins. The own layouts are always open; their cells are drawn as they scroll into the
// window, so a folder of hundreds opens as fast as a complexity.
// It lies on the dialog board at the board's origin, so its positions are the board's.
class LevelTable : public lx::Node {
public:
    static constexpr int kComplexities = ProgressRecord::kComplexityCount;
    // The row of the layout files in the player's layouts folder, after the complexities.
    static constexpr int kMyLayouts = kComplexities;
    static constexpr int kTabCount = kComplexities + 1;

    // The table for a board of boardSize; fillTexture is the plain white texture of the
    // panel's size that the panel and the window's fill are made of.
    static LevelTable* create(const lx::Size& boardSize, lx::Texture2D* fillTexture);
    using lx::Node::init;
    bool init(const lx::Size& boardSize, lx::Texture2D* fillTexture);

    // The four tabs with the marker under the tab of `markedComplexity`.
    void createComplexityButtons(int markedComplexity);
    // Panel, window and the four empty rows with their markers and arrows.
    void createChooseLevel();
    // The two arrows at the window's edges for every row.
    void createButtons();
    // Draws the row of one complexity: one off-screen picture per level. The own layouts' row
    // lists the layouts folder and draws the cells in the window (and those about to enter it).
    void createTiles(int complexity);
    // Lists the layouts folder again (files were added): the own layouts' row is built anew
    // if it was built, keeping the chosen file where it is still there.
    void reloadMyLayouts();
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
    // PageUp and PageDown: the tab of `complexity` (kMyLayouts for the own layouts) is chosen
    // as a tap on it would be; nothing for a tab that does not exist.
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
    // Whether the shown row has a level to play (in the own layouts: the chosen file plays).
    bool hasShownLevels() const;
    // The files of the own layouts' row, in the order of its cells (empty until it is built).
    const std::vector<MyLayoutFile>& getMyLayouts() const { return myLayouts; }
    // The chosen file of the own layouts' row; null when there is none to play.
    const MyLayoutFile* getSelectedMyLayout() const;
    // Chooses the own layout of that file name when the row lists it.
    void selectMyLayout(const std::string& fileName);
    // Whether the own layouts' cell i shows its picture yet.
    bool isMyLayoutDrawn(int i) const;
    // The line shown in the own layouts' window when the folder holds no layout file.
    lx::Node* getMyLayoutsNote() const { return myLayoutsNote; }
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
    // Whether the cell tagged `level` of row k can be chosen.
    bool isOpen(int complexity, int level) const;
    // The own layouts' row: a bare card per file, drawn by drawMyLayoutsInView.
    void createMyLayoutTiles();
    // Draws the own layouts' cells that lie in the window or within a cell of its edges.
    void drawMyLayoutsInView();
    // The note of an empty folder: what to do, and where.
    void createMyLayoutsNote(float rowHeight);
    // Ends the row with its buy buttons and its width after cells up to x = a.
    void finishRow(int complexity, std::vector<lx::MenuItem*> buyButtons, float a, float lastWidth);

    lx::Size boardSize;
    lx::RefPtr<lx::Texture2D> fillTexture;
    bool glideOn = false;
    std::array<bool, kTabCount> tilesBuilt{};
    int shownComplexity = 1;
    std::array<int, kTabCount> selectedLevels{};
    std::array<lx::Sprite*, kTabCount> complexityButtons{};
    lx::Sprite* complexityMarker = nullptr;
    float scrollSpeed = 0.0f;
    lx::Size viewSize;
    lx::Size panelSize;
    lx::Sprite* panel = nullptr;
    lx::Sprite* viewFill = nullptr;
    lx::Sprite* viewDecor = nullptr;
    lx::ClippingNode* tableClip = nullptr;
    std::array<lx::Node*, kTabCount> levelRows{};
    std::array<lx::Sprite*, kTabCount> levelMarkers{};
    std::array<lx::Sprite*, kTabCount> leftArrows{};
    std::array<lx::Sprite*, kTabCount> rightArrows{};
    std::array<std::vector<lx::Sprite*>, kTabCount> levelCells;
    std::array<lx::Menu*, kTabCount> buyMenus{};
    float flickVelocity = 0.0f;
    std::vector<MyLayoutFile> myLayouts;
    std::vector<bool> myLayoutsDrawn;
    lx::Node* myLayoutsNote = nullptr;
    lx::Vec2 touchStart;
    bool dragOn = false;
    // A finger on an arrow: the row runs at the arrow's speed until it lifts, whatever glide
    // an earlier flick left behind.
    bool arrowHeld = false;
};
