/*
 * Declares one base class that wraps an interval action and a family of small classes that differ
 * only in their curve. Each wrapper is itself an interval action, so it can stand wherever one is
 * expected, even inside another wrapper. The classes are stamped out by two macros, which are
 * undefined at the end so that their names do not leak into files that include this one.
 */
#pragma once
// Easing wrappers: they run an interval action with its progress reshaped by a curve.
#include <functional>

#include "engine/IntervalActions.h"

namespace lx {

// The overrides use the inner action without checking it, so a wrapper must have come through a
// successful initWithAction before it is started, stopped or updated.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    bool initWithAction(ActionInterval* action);
    // Called from update only with t strictly between 0 and 1, so a curve need not be exact at its
    // ends.
    virtual float ease(float t) const = 0;
    // Keeps the wrapped action alive as long as the wrapper.
    RefPtr<ActionInterval> inner_;
};

// Declares an easing wrapper with a fixed curve.
#define LX_DECLARE_EASE(Name)                        \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
                                                     \
    protected:                                       \
        float ease(float t) const override;          \
    };

// Declares an easing wrapper with a parameter (rate or period).
#define LX_DECLARE_EASE_PARAM(Name, Param, Default)                         \
    class Name : public ActionEase {                                        \
    public:                                                                 \
        static Name* create(ActionInterval* action, float Param = Default); \
        Name* clone() const override;                                       \
                                                                            \
    protected:                                                              \
        float ease(float t) const override;                                 \
        float Param##_ = Default;                                           \
    };

// Each line needs a matching definition with the same class and parameter names. The default given
// here serves both as create's argument and as the member's first value.
LX_DECLARE_EASE(EaseBackIn)
LX_DECLARE_EASE(EaseBackOut)
LX_DECLARE_EASE(EaseBackInOut)
LX_DECLARE_EASE(EaseBounceIn)
LX_DECLARE_EASE(EaseBounceOut)
LX_DECLARE_EASE(EaseBounceInOut)
LX_DECLARE_EASE(EaseSineIn)
LX_DECLARE_EASE(EaseSineOut)
LX_DECLARE_EASE(EaseSineInOut)
LX_DECLARE_EASE(EaseQuadraticActionInOut)
LX_DECLARE_EASE_PARAM(EaseElasticIn, period, 0.3f)
LX_DECLARE_EASE_PARAM(EaseElasticOut, period, 0.3f)
LX_DECLARE_EASE_PARAM(EaseElasticInOut, period, 0.3f)
LX_DECLARE_EASE_PARAM(EaseIn, rate, 2.0f)
LX_DECLARE_EASE_PARAM(EaseOut, rate, 2.0f)
LX_DECLARE_EASE_PARAM(EaseInOut, rate, 2.0f)

#undef LX_DECLARE_EASE
#undef LX_DECLARE_EASE_PARAM

}  // namespace lx
