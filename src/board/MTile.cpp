/*
 * Keeps a tile's flags and the looks of its two sprites in step. Each look is a set of engine
 * actions on the body and face, and the flag that goes with it is set at once, while the actions
 * run on over later frames. Selection takes the place of a hint's pulse on the body, and
 * unselecting a tile that is still hinted starts the pulse again. Removal and return change only
 * the tile itself, so the caller has to tell the board grid separately.
 */
#include "board/MTile.h"

#include "board/MLayout.h"
#include "board/MTilesConfig.h"
#include "engine/EaseActions.h"
#include "engine/IntervalActions.h"
#include "engine/Sprite.h"

namespace {

constexpr float kTintSeconds = 0.2f;
constexpr float kPulseSeconds = 0.3f;
constexpr float kPulsePause = 0.05f;
constexpr float kFlySeconds = 0.3f;
constexpr float kDropSeconds = 0.25f;
// The end of a level is timed by kRemovalSeconds, so a change to the flight or the drop must
// change that constant too or the build stops here.
static_assert(kFlySeconds + kDropSeconds == MTile::kRemovalSeconds);

lx::ActionInterval* pulse(lx::ActionInterval* there, lx::ActionInterval* back) {
    return lx::RepeatForever::create(
        lx::Sequence::create(there, lx::DelayTime::create(kPulsePause), back, lx::DelayTime::create(kPulsePause)));
}

// The pulse swings between the hint colour and a lighter tint of it, never back to white: the
// pair stays marked between the pulses, where a white tile would look like any other.
lx::ActionInterval* colourPulse() {
    return pulse(lx::TintTo::create(kPulseSeconds, MTilesConfig::getInstance()->hintColor),
                 lx::TintTo::create(kPulseSeconds, MTile::hintRestColour()));
}

}  // namespace

MTile* MTile::create() {
    return lx::create<MTile>();
}

bool MTile::init() {
    // Only the MTileState part is assigned, which puts every flag, coordinate and id back to its
    // default.
    static_cast<MTileState&>(*this) = MTileState();
    face.reset();
    body.reset();
    return true;
}

void MTile::setSprites(lx::Sprite* bodySprite, lx::Sprite* faceSprite) {
    body = bodySprite;
    face = faceSprite;
}

void MTile::runSelectAnimation() {
    const lx::Color3B& colour = MTilesConfig::getInstance()->selectColor;
    if (body) {
        body->stopAllActions();
        // A pulse stopped midway can leave the body anywhere between scale 1.0 and 1.1.
        body->setScale(1.0f);
        body->runAction(lx::TintTo::create(kTintSeconds, colour));
    }
    if (face) {
        face->setColor(colour);
    }
    selected = true;
}

void MTile::runUnSelectAnimation() {
    if (!selected) {
        return;
    }
    if (body) {
        body->stopAllActions();
        body->setScale(1.0f);
        body->runAction(lx::TintTo::create(kTintSeconds, lx::Color3B::WHITE));
    }
    if (face) {
        face->setColor(lx::Color3B::WHITE);
    }
    // Cleared before the hint restarts: runHintAnimation() calls back into this method for a
    // selected tile, and the two would call each other without end.
    selected = false;
    if (hinted) {
        runHintAnimation();
    }
}

// A turn back and forth about the tile's centre: the tile keeps its place, its scale and its
// colour, so the shake goes along with a hint's pulse or a selection's tint.
void MTile::runBlockedShake() {
    if (!body) {
        return;
    }
    constexpr float kStep = kShakeSeconds / 4.0f;
    // Only the tagged action stops, so a tap during a shake starts it over from upright while a
    // pulse or tint runs on.
    body->stopAllActionsByTag(kShakeTag);
    body->setRotation(0.0f);
    lx::Action* shake = lx::Sequence::create(lx::RotateTo::create(kStep, 6.0f), lx::RotateTo::create(kStep, -6.0f),
                                             lx::RotateTo::create(kStep, 3.0f), lx::RotateTo::create(kStep, 0.0f));
    shake->setTag(kShakeTag);
    body->runAction(shake);
}

lx::Color3B MTile::hintRestColour() {
    const lx::Color3B& hint = MTilesConfig::getInstance()->hintColor;
    // Integer arithmetic, rounded down: a channel of 146 becomes 146 + 109 * 40 / 100 = 189, while
    // 253 stays 253 and 255 stays 255.
    auto lighter = [](uint8_t channel) {
        return static_cast<uint8_t>(channel + (255 - channel) * kHintRestLightening / 100);
    };
    return lx::Color3B(lighter(hint.r), lighter(hint.g), lighter(hint.b));
}

void MTile::runHintAnimation() {
    if (selected) {
        runUnSelectAnimation();
    }
    if (body) {
        body->runAction(colourPulse());
        body->runAction(pulse(lx::ScaleTo::create(kPulseSeconds, 1.1f), lx::ScaleTo::create(kPulseSeconds, 1.0f)));
    }
    if (face) {
        face->runAction(colourPulse());
    }
    hinted = true;
}

void MTile::runUnHintAnimation() {
    if (!hinted) {
        return;
    }
    // This stops every action on both sprites, a removal flight included, so callers leave out
    // tiles already removed.
    for (lx::Sprite* sprite : {body.get(), face.get()}) {
        if (sprite) {
            sprite->stopAllActions();
            sprite->setColor(lx::Color3B::WHITE);
        }
    }
    if (body) {
        body->setScale(1.0f);
    }
    hinted = false;
}

void MTile::runDeleteAnimation(const lx::Vec2& target) {
    if (body) {
        // The drop mirrors the meeting point below the board node's origin: a target of (300, 200)
        // ends at (300, -200).
        lx::Vec2 below(target.x, -target.y);
        body->runAction(lx::Sequence::create(lx::EaseBackIn::create(lx::MoveTo::create(kFlySeconds, target)),
                                             lx::EaseBackOut::create(lx::MoveTo::create(kDropSeconds, below))));
        body->runAction(
            lx::Sequence::create(lx::ScaleTo::create(kFlySeconds, 0.8f), lx::ScaleTo::create(kDropSeconds, 0.6f)));
        body->runAction(lx::Sequence::create(lx::DelayTime::create(kFlySeconds), lx::FadeOut::create(kDropSeconds)));
        body->setLocalZOrder(kRemovedDrawOrder);
    }
    if (face) {
        face->runAction(lx::Sequence::create(lx::DelayTime::create(kFlySeconds), lx::FadeOut::create(kDropSeconds)));
    }
    active = false;
    destroyed = true;
}

// The flight leaves the body shrunk, transparent, off its place and on top of the drawing order,
// so each of these is undone here. The free flag is left alone: it depends on the neighbours, and
// undo() calls the grid's restoreTileByID() right after this.
void MTile::putBack() {
    for (lx::Sprite* sprite : {body.get(), face.get()}) {
        if (sprite) {
            sprite->stopAllActions();
            sprite->setColor(lx::Color3B::WHITE);
            sprite->setOpacity(255);
        }
    }
    if (body) {
        body->setScale(1.0f);
        body->setPosition(home);
        body->setLocalZOrder(MLayout::drawOrder(x, y, z));
    }
    destroyed = false;
    selected = false;
    hinted = false;
}
