#pragma once

// What the application object needs of the play screen when the game goes to the background.
// The play screen's layer, named kNodeName, implements it beside its node base.
class PausableScreen {
public:
    // Name of the play screen's layer in its scene.
    static constexpr const char* kNodeName = "GameScene";

    virtual ~PausableScreen() = default;

    // The pause dialog is open.
    virtual bool isGamePaused() const = 0;
    // Does what the pause button does: opens the pause dialog, or nothing while the hint panel
    // is open or the level is complete.
    virtual void pauseGame() = 0;
};
