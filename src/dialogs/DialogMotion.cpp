/*
 * Moves a holder node that carries a board and its ropes. The holder is anchored at its top
 * middle, so it rests with its y at the screen's height and waits one holder height above that.
 * Opening runs the drop-in, the rope stretches and the damped swing side by side, and closing runs
 * the flight and the stretches. Caching is switched on when the drop-in ends or a refit replaces
 * it, and off again before the flight out.
 */
#include "dialogs/DialogMotion.h"

#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"

namespace {

lx::ActionInterval* swingTo(float degrees, float duration) {
    return lx::EaseSineInOut::create(lx::RotateTo::create(duration, lx::Vec3(degrees, 0.0f, 0.0f)));
}

}  // namespace

// Only ever shrinks: a board that fits keeps the scale it has, so a caller fitting again must
// first reset the scale to 1. With a screen 1000 high and a margin of 210 the room is 580, and a
// board 800 high gets scale 0.725.
void DialogMotion::fitToScreen(lx::Node* board, const lx::Size& screen, float margin) {
    const float height = board->getContentSize().height;
    const float room = screen.height - 2.0f * margin;
    if (height > 0.0f && room > 0.0f && height > room) {
        board->setScale(room / height);
    }
}

void DialogMotion::lengthenRope(lx::Sprite* rope, float length) {
    const lx::Size piece = rope->getContentSize();
    // With no height the step below would be 0 and the loop would not end.
    if (piece.height <= 0.0f) {
        return;
    }
    // The pieces overlap a little, so that no seam shows between them.
    const float step = piece.height * 0.97f;
    // Pieces from an earlier call go first, so the rope can be measured anew after each change of
    // screen.
    rope->removeAllChildren();
    const float hook = piece.height * rope->getAnchorPoint().y;
    // Here top is the height already covered, counted from the rope's lower end. With a piece 100
    // high, the hook at 5 and a length of 250, pieces are added at 100 and 197; at 294 the rope
    // reaches 289 above its hook and the loop stops.
    for (float top = piece.height; top - hook < length; top += step) {
        lx::Sprite* more = lx::Sprite::createWithSpriteFrameName("tros.png");
        more->setAnchorPoint(lx::Vec2(0.5f, 0.0f));
        more->setPosition(piece.width * 0.5f, top - piece.height * 0.03f);
        rope->addChild(more, -1);
    }
}

void DialogMotion::reachAboveScreen(const lx::Node* holder, lx::Sprite* leftRope, lx::Sprite* rightRope,
                                    const lx::Size& screen) {
    for (lx::Sprite* rope : {leftRope, rightRope}) {
        const lx::Node* parent = rope->getParent();
        float scale = 1.0f;
        float hook = rope->getPositionY();
        // A rope on the board has its position in the board's space, so the hook is converted to
        // the holder's space, and the division by scale below turns the length back. With a screen
        // 1000 high, the board's bottom at 300, scale 0.5 and the rope at y 800, the hook is at
        // 700 and the length is 350 / 0.5 = 700.
        if (parent != nullptr && parent != holder) {
            scale = parent->getScaleY();
            hook = parent->getBoundingBox().getMinY() + hook * scale;
        }
        // The holder's top is the screen's top once it has dropped in; the swing needs a little more.
        lengthenRope(rope, (screen.height * 1.05f - hook) / scale);
    }
}

void DialogMotion::refit(lx::CachedLayer* holder, lx::Node* board, const lx::Size& screen, float margin) {
    // The drop-in must stop before the holder is placed, or it would go on moving it toward the
    // old screen's position. Its last step would have switched caching on, so that is done at the
    // end here.
    holder->stopActionByTag(kDropInTag);
    holder->setContentSize(screen);
    holder->setPosition(screen.width * 0.5f, screen.height);
    board->setScale(1.0f);
    board->setPosition(screen.width * 0.5f, screen.height * 0.5f);
    fitToScreen(board, screen, margin);
    holder->setCaching(true);
}

lx::CachedLayer* DialogMotion::createHolder(const lx::Size& screen) {
    lx::CachedLayer* holder = lx::CachedLayer::create();
    holder->setAnchorPoint(lx::Vec2(0.5f, 1.0f));
    holder->setContentSize(screen);
    holder->setRotationX(1.0f);
    // The content size must be set by now, since the waiting position is worked out from the
    // holder's height.
    holder->setPosition(outOfViewPosition(holder, screen));
    return holder;
}

// These motions all start at once and do not wait for each other: the drop-in takes 0.9 s, the
// ropes are done after 0.66 s, and swingEnded runs when the damped swing ends, after 10.6 s.
void DialogMotion::open(lx::CachedLayer* holder, lx::Node* leftRope, lx::Node* rightRope, const lx::Size& screen,
                        const std::function<void()>& swingEnded) {
    dropIn(holder, screen);
    stretchRopeOnLanding(leftRope);
    stretchRopeOnLanding(rightRope);
    swingIn(holder, swingEnded);
}

void DialogMotion::close(lx::CachedLayer* holder, lx::Node* leftRope, lx::Node* rightRope, const lx::Size& screen,
                         const std::function<void()>& flownOut) {
    flyOut(holder, screen, flownOut);
    stretchRopeOnLeaving(leftRope);
    stretchRopeOnLeaving(rightRope);
}

void DialogMotion::dropIn(lx::CachedLayer* holder, const lx::Size& screen) {
    const float x = screen.width * 0.5f;
    // Until it rests, the bounce shows more of the ropes than the holder's rectangle holds.
    lx::Action* drop =
        lx::Sequence::create(lx::MoveTo::create(0.1f, lx::Vec2(x, screen.height * 1.5f)),
                             lx::EaseElasticOut::create(lx::MoveTo::create(0.8f, lx::Vec2(x, screen.height))),
                             lx::CallFunc::create([holder] { holder->setCaching(true); }));
    // Both refit and flyOut stop the move by this tag, which also cancels the caching call at its
    // end.
    drop->setTag(kDropInTag);
    holder->runAction(drop);
}

void DialogMotion::swingIn(lx::Node* holder, const std::function<void()>& swingEnded) {
    struct Step {
        float degrees;
        float duration;
    };
    // The angles change sides and shrink while the durations grow, so the swing dies down. The
    // last one, 1°, is where swingForever turns back from, so the two join without a jump.
    static constexpr Step kSteps[] = {{-4.5f, 0.6f}, {3.5f, 0.8f},  {-2.7f, 1.4f},
                                      {1.7f, 2.1f},  {-1.2f, 2.7f}, {1.0f, 3.0f}};
    std::vector<lx::FiniteTimeAction*> steps;
    for (const Step& step : kSteps) {
        steps.push_back(swingTo(step.degrees, step.duration));
    }
    steps.push_back(lx::CallFunc::create(swingEnded));
    holder->runAction(lx::Sequence::createWithArray(steps));
}

void DialogMotion::swingForever(lx::Node* holder) {
    holder->runAction(lx::RepeatForever::create(lx::Sequence::create(swingTo(-1.0f, 3.1f), swingTo(1.0f, 3.1f))));
}

void DialogMotion::stretchRope(lx::Node* rope, float delay, float firstStep) {
    std::vector<lx::FiniteTimeAction*> steps;
    // A leaving rope has no delay and starts its stretch at once; its 0.45 s in all end before the
    // 0.5 s flight does.
    if (delay > 0.0f) {
        steps.push_back(lx::DelayTime::create(delay));
    }
    steps.push_back(lx::ScaleTo::create(firstStep, 0.65f, 1.25f));
    steps.push_back(lx::ScaleTo::create(0.1f, 1.15f, 0.9f));
    // Ending at scale 1 leaves the rope at the length lengthenRope gave it.
    steps.push_back(lx::ScaleTo::create(0.1f, 1.0f));
    rope->runAction(lx::Sequence::createWithArray(steps));
}

void DialogMotion::flyOut(lx::CachedLayer* holder, const lx::Size& screen, const std::function<void()>& flownOut) {
    // A drop-in still under way would add its own motion to the flight out.
    holder->stopActionByTag(kDropInTag);
    // The ropes stretch as it leaves: its picture would be drawn anew every frame.
    holder->setCaching(false);
    // The callback comes last because it may take the holder apart, as BaseDialog does when it
    // removes its children there.
    holder->runAction(lx::Sequence::create(lx::MoveTo::create(0.5f, outOfViewPosition(holder, screen)),
                                           lx::CallFunc::create(flownOut)));
}

lx::Vec2 DialogMotion::outOfViewPosition(const lx::Node* holder, const lx::Size& screen) {
    // Adding the holder's own height to the resting place puts its lower edge at the screen's top.
    return lx::Vec2(screen.width * 0.5f, screen.height + holder->getContentSize().height);
}
