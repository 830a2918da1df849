#pragma once

#include <functional>

#include "engine/CachedLayer.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// The pause board: back to the game, restart the level, exit to the main menu. It hangs and
// moves like the dialog base but has its own two-piece board and three actions instead of
// one closing function; a button acts at once while the board is still flying out.
class PauseDialog : public lx::Layer {
public:
    LX_CREATE(PauseDialog)

    PauseDialog() = default;

    ~PauseDialog() override;
    bool init() override;

    // Plays the opening sound and starts the drop-in and swing.
    void show();
    // Plays the opening sound again and starts the fly-out.
    void hide();
    // End of the fly-out: removes every child; the empty layer stays in the scene.
    void hideEnd();
    // The endless gentle swing.
    void startAct();

    // The three button handlers: click sound, hide, then the matching action at once.
    void unpauseCallback(lx::Ref* sender);
    void restartCallback(lx::Ref* sender);
    void exitCallback(lx::Ref* sender);

    // Set by the opener before show().
    std::function<void()> backAction;
    std::function<void()> restartAction;
    std::function<void()> exitAction;

protected:
    lx::Size size;
    lx::CachedLayer* holder = nullptr;
    // Carries the two board ends, the ropes and the buttons.
    lx::Sprite* board = nullptr;
    lx::Sprite* leftRope = nullptr;
    lx::Sprite* rightRope = nullptr;

private:
    // Creates the three buttons in one menu on the board.
    void addButtons();
    // The common path of the three handlers.
    void leaveWith(std::function<void()> action);

    lx::Menu* menu = nullptr;
    lx::MenuItem* backItem = nullptr;
    bool hiding = false;
    int sizeListener = 0;
    // A window that changes shape while the board is open: it is hung and fitted anew.
    void followScreen(const lx::Size& screen);
};
