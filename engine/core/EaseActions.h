// Easing of another action's time. Main thread only.
#pragma once

#include "engine/core/Action.h"

namespace engine {

class EaseRate : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    void stop() override;

protected:
    EaseRate(FiniteTimeAction* action, float rate);
    // Maps linear progress 0..1 to eased progress 0..1 (monotonic).
    virtual float ease(float t) const = 0;
    RefPtr<FiniteTimeAction> inner_;
    float rate_;

private:
    double elapsed_ = 0;
    double innerTime_ = 0;
    bool done_ = false;
};

// Gives each easing its own create and clone; only the curve differs between them.
template <class Curve>
class EaseWith : public EaseRate {
public:
    static Curve* create(FiniteTimeAction* action, float rate) {
        return action ? makeAutoreleased<Curve>(action, rate) : nullptr;
    }
    Action* clone() const override { return create(static_cast<FiniteTimeAction*>(inner_->clone()), rate_); }

protected:
    using EaseRate::EaseRate;
};

// t^rate: starts slowly.
class EaseIn : public EaseWith<EaseIn> {
public:
    EaseIn(FiniteTimeAction* action, float rate) : EaseWith(action, rate) {}

protected:
    float ease(float t) const override;
};

// t^(1/rate): ends slowly.
class EaseOut : public EaseWith<EaseOut> {
public:
    EaseOut(FiniteTimeAction* action, float rate) : EaseWith(action, rate) {}

protected:
    float ease(float t) const override;
};

class EaseInOut : public EaseWith<EaseInOut> {
public:
    EaseInOut(FiniteTimeAction* action, float rate) : EaseWith(action, rate) {}

protected:
    float ease(float t) const override;
};

}  // namespace engine
