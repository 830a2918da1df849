/*
 * Wraps an interval action and bends its progress: the wrapper runs for the inner action's
 * duration, and each update passes its own progress through a curve before handing it on.
 * ActionEase forwards start, stop and update, while the macros generate create, clone and the
 * curve for each concrete ease.
 */
#include "engine/EaseActions.h"

#include "engine/Easing.h"

namespace lx {

// Fails on a null action, leaving inner_ unassigned. The duration is read once, here.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action)
        return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Ends in the opposite order to startWithTarget: the inner action first, then the wrapper.
void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// With EaseIn at rate 2, progress 0.5 reaches the inner action as 0.25, while 1.2 reaches it as
// exactly 1. Between the ends, back and elastic curves can leave the range 0 to 1, so the inner
// action must accept such values.
void ActionEase::update(float t) {
    // The ends stay exact whatever the curve's rounding.
    float eased = t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : ease(t));
    inner_->update(eased);
}

// The class and parameter names are pasted into declarations, where parentheses cannot go.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define LX_DEFINE_EASE(Name, expression)                  \
    Name* Name::create(ActionInterval* action) {          \
        auto* a = new Name();                             \
        return initialized(a, a->initWithAction(action)); \
    }                                                     \
    Name* Name::clone() const {                           \
        return create(inner_->clone());                   \
    }                                                     \
    float Name::ease(float t) const {                     \
        return expression;                                \
    }

// Param names both the argument and, with an underscore added, the member the curve reads: period
// gives period_. The class must declare that member. Clone passes it on with a clone of the inner
// action, so the copy keeps its curve setting.
#define LX_DEFINE_EASE_PARAM(Name, Param, expression)         \
    Name* Name::create(ActionInterval* action, float Param) { \
        auto* a = new Name();                                 \
        a->Param##_ = Param;                                  \
        return initialized(a, a->initWithAction(action));     \
    }                                                         \
    Name* Name::clone() const {                               \
        return create(inner_->clone(), Param##_);             \
    }                                                         \
    float Name::ease(float t) const {                         \
        return expression;                                    \
    }
// NOLINTEND(bugprone-macro-parentheses)

LX_DEFINE_EASE(EaseBackIn, easing::backIn(t))
LX_DEFINE_EASE(EaseBackOut, easing::backOut(t))
LX_DEFINE_EASE(EaseBackInOut, easing::backInOut(t))
LX_DEFINE_EASE(EaseBounceIn, easing::bounceIn(t))
LX_DEFINE_EASE(EaseBounceOut, easing::bounceOut(t))
LX_DEFINE_EASE(EaseBounceInOut, easing::bounceInOut(t))
LX_DEFINE_EASE(EaseSineIn, easing::sineIn(t))
LX_DEFINE_EASE(EaseSineOut, easing::sineOut(t))
LX_DEFINE_EASE(EaseSineInOut, easing::sineInOut(t))
LX_DEFINE_EASE(EaseQuadraticActionInOut, easing::quadInOut(t))
LX_DEFINE_EASE_PARAM(EaseElasticIn, period, easing::elasticIn(t, period_))
LX_DEFINE_EASE_PARAM(EaseElasticOut, period, easing::elasticOut(t, period_))
LX_DEFINE_EASE_PARAM(EaseElasticInOut, period, easing::elasticInOut(t, period_))
LX_DEFINE_EASE_PARAM(EaseIn, rate, easing::easeIn(t, rate_))
LX_DEFINE_EASE_PARAM(EaseOut, rate, easing::easeOut(t, rate_))
LX_DEFINE_EASE_PARAM(EaseInOut, rate, easing::easeInOut(t, rate_))

}  // namespace lx
