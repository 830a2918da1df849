#pragma once
// The engine's showcase, shown until the game's own screens take over: sprites from a sheet,
// labels in four scripts with outline and shadow, a clipped draining fill, an off-screen
// texture, a board swinging about the x axis and a button.
#include "engine/Scene.h"

namespace lx {

class Label;
class Texture2D;

class ShowcaseScene : public Scene {
public:
    static ShowcaseScene* create();
    bool init() override;

    // Where the pieces sit, in design points of a 4:3 window (the rendering test looks there);
    // in other shapes the labels and the board follow the top edge.
    static constexpr float kTintedSpriteX = 220.0f;
    static constexpr float kTintedSpriteY = 1150.0f;
    static constexpr float kTubeX = 220.0f;  // centre of the tube
    static constexpr float kTubeBottom = 250.0f;
    static constexpr float kTubeWidth = 80.0f;
    static constexpr float kTubeHeight = 600.0f;
    static constexpr float kFillWidth = 240.0f;    // wider than the tube: only clipping keeps it inside
    static constexpr float kOffscreenX = 1024.0f;  // centre of the off-screen picture
    static constexpr float kOffscreenY = 420.0f;
    static constexpr float kOffscreenSize = 300.0f;
    static constexpr float kButtonX = 1750.0f;
    static constexpr float kButtonY = 420.0f;
    static constexpr float kLabelX = 1700.0f;

    // The tint of the tinted sprite and the fill's colour.
    static constexpr uint8_t kTint[3] = {255, 128, 0};
    static constexpr uint8_t kFill[3] = {60, 220, 90};

    // A 4 x 4 sheet of coloured tiles, 64 pixels each (shared).
    static Texture2D* tileSheet();
    // The art's font of the language: the built fonts when found, else the system's.
    static std::string fontFor(const std::string& language);

private:
    ShowcaseScene() = default;
    // How far the top edge is from where it is in a 4:3 window.
    static float topShift();
    void addBackground();
    void addTintedSprite();
    void addSheetRow();
    void addLabels();
    void addDrainingFill();
    void addOffscreenPicture();
    void addSwingingBoard();
    void addButton();

    Label* title_ = nullptr;
    int taps_ = 0;
};

}  // namespace lx
