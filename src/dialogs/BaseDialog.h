#pragma once

#include <functional>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/CachedLayer.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuFocus.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// The wooden board on two ropes that the modal dialogs share: it drops in from above the
// screen, swings while open and flies back up when closed, and then runs the closing
// function given to show(). Subclasses put their content on the board.
class BaseDialog : public lx::Layer {
public:
    LX_CREATE(BaseDialog)

    // The share of the board's width and height, on every side, where its picture may be less than opaque.
    static constexpr float kOpaqueRim = 0.03f;

    BaseDialog() = default;

    ~BaseDialog() override;
    bool init() override;

    // The board's size (not the screen's): subclasses lay out their content in fractions of it.
    const lx::Size& getContentSize() const override;

    // Plays the opening sound, keeps the closing function and starts the drop-in and swing.
    void show(const std::function<void()>& callback);
    // Starts the fly-out; the closing function runs when it ends. Later calls do nothing.
    void hide();
    // End of the fly-out: empties the dialog, runs the closing function, leaves the scene.
    void hideEnd();
    // The endless gentle swing.
    void startAct();

    // Whether hide() has been called: the dialog's buttons no longer act.
    bool isHiding() const { return hiding; }

    // Points kept clear above and below the board (DialogMotion::kScreenMargin unless set):
    // a screen that opens the dialog over less than the play screen's header and hint button
    // sets a smaller one before show(), and the board is fitted again at once.
    void setScreenMargin(float points);
    lx::Sprite* getBoard() const { return board; }

    // Plays "btn_clicked.mp3" when sound is on: every button handler begins with it.
    static void playClickSound();
    // The board's text colour and its brown outline, shared by the dialogs' titles and pages.
    static void styleBoardText(lx::Label* label, float outlineWidth);

protected:
    // The centred title at the top of the board between two "bar_ico.png" ornaments, whose
    // centres sit ornamentDrop times their own height below the board's top. Returns the title.
    lx::Label* addTitle(const std::string& key, float ornamentDrop);
    // Turns off every button container under `node`: a closing dialog takes no more taps.
    static void disableMenus(lx::Node* node);
    // The keyboard for the dialog's buttons: Tab, Shift+Tab and the arrows move the ring, Enter
    // presses (the default button until one has the ring), Escape runs `back` (its close button).
    void enableKeys(const std::function<void()>& back, lx::MenuItem* defaultItem = nullptr);
    // Forgets the closing function: for a way out that replaces the whole scene.
    void dropHiddenCallback() { hiddenCallback = nullptr; }

    lx::Size size;
    // Carries the board and ropes; the node that moves and swings.
    lx::CachedLayer* holder = nullptr;
    lx::Sprite* board = nullptr;
    lx::Sprite* leftRope = nullptr;
    lx::Sprite* rightRope = nullptr;
    std::function<void()> hiddenCallback;
    // Set by enableKeys(); gone with the dialog's content at the end of the fly-out.
    lx::MenuFocus* keyFocus = nullptr;
    // Audio id of the opening sound, or the engine's invalid id when none was started.
    int soundId = lx::AudioEngine::INVALID_AUDIO_ID;

    // A window that changes shape while the dialog is open: the board is hung and fitted anew.
    virtual void followScreen(const lx::Size& screen);
    // The board was fitted anew from where `before` was (its box): content beside the board
    // rather than on it follows in an override.
    virtual void boardRefitted(const lx::Rect& before) { (void)before; }
    // The ropes at the board's rings, long enough to reach above the screen.
    void hangRopes();

private:
    bool hiding = false;
    int sizeListener = 0;
    float screenMargin = 0.0f;  // set in init()
};
