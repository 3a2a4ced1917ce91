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

// t^rate: starts slowly.
class EaseIn : public EaseRate {
public:
    static EaseIn* create(FiniteTimeAction* action, float rate);
    EaseIn(FiniteTimeAction* action, float rate) : EaseRate(action, rate) {}
    Action* clone() const override;

protected:
    float ease(float t) const override;
};

// t^(1/rate): ends slowly.
class EaseOut : public EaseRate {
public:
    static EaseOut* create(FiniteTimeAction* action, float rate);
    EaseOut(FiniteTimeAction* action, float rate) : EaseRate(action, rate) {}
    Action* clone() const override;

protected:
    float ease(float t) const override;
};

class EaseInOut : public EaseRate {
public:
    static EaseInOut* create(FiniteTimeAction* action, float rate);
    EaseInOut(FiniteTimeAction* action, float rate) : EaseRate(action, rate) {}
    Action* clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
