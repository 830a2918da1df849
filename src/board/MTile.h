#pragma once

#include "board/MTileState.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace lx {
class Sprite;
}

// One tile of the board: its place and state (MTileState) and the two sprites that show it,
// the body on the board node and the face on the body, with the select, hint and remove looks.
class MTile : public lx::Ref, public MTileState {
public:
    // An autoreleased tile in its initial state; the board manager keeps it.
    static MTile* create();
    MTile() = default;
    bool init();

    lx::Sprite* getFace() const { return face.get(); }
    lx::Sprite* getBody() const { return body.get(); }
    // Attaches the sprites made for this tile (the face is already a child of the body).
    void setSprites(lx::Sprite* bodySprite, lx::Sprite* faceSprite);

    // Tints the tile with the tile set's selection colour.
    void runSelectAnimation();
    // Back to white; a hinted tile returns to its pulse.
    void runUnSelectAnimation();
    // A short shake from side to side: the tile is not free and cannot be taken.
    void runBlockedShake();
    // The endless pulse between the hint colour and hintRestColour().
    void runHintAnimation();
    void runUnHintAnimation();
    // Flies to target (board space), drops below the board and fades out; marks the tile removed
    // in the play copy.
    void runDeleteAnimation(const lx::Vec2& target);
    // Back at its place after a removal, whole and white, neither selected nor hinted; marks the
    // tile present in the play copy (the board rules set its free flag).
    void putBack();

    // The lighter end of the hint pulse: the hint colour this many percent of the way to white.
    static constexpr int kHintRestLightening = 40;
    static lx::Color3B hintRestColour();

    // How long the blocked shake lasts, and its action's tag on the body.
    static constexpr float kShakeSeconds = 0.24f;
    static constexpr int kShakeTag = 0x5a4e;
    // How long a removed tile flies and fades before it is out of sight.
    static constexpr float kRemovalSeconds = 0.55f;
    // Drawing order of a tile that is flying away, above every other tile.
    static constexpr int kRemovedDrawOrder = 9999;

    lx::RefPtr<lx::Sprite> face;
    lx::RefPtr<lx::Sprite> body;
    lx::Vec2 home;  // the body's place on the board node
};
