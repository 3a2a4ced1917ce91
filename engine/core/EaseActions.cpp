/*
 * Warps the time of an inner action by a curve while keeping its total duration. EaseRate turns
 * elapsed time into eased progress and advances the inner action by the difference; the subclasses
 * supply the curve.
 */
#include "engine/core/EaseActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

EaseRate::EaseRate(FiniteTimeAction* action, float rate)
    : FiniteTimeAction(action->getDuration()), inner_(action), rate_(rate) {
    adopt(action);
}

void EaseRate::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    innerTime_ = 0;
    done_ = false;
    inner_->startWithTarget(target);
}

double EaseRate::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // An action without duration counts as complete on its first advance.
    double t = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    // The inner action only moves forward: eased progress is monotonic.
    double innerTarget = t >= 1 ? duration_ : std::max(innerTime_, double(ease(float(t))) * duration_);
    // EaseIn with rate 2 over 2 s: after 1 s, t is 0.5, eased 0.25, so the inner action stands at
    // 0.5 s.
    inner_->advance(innerTarget - innerTime_);
    innerTime_ = innerTarget;
    if (t < 1) return 0;
    done_ = true;
    return std::max(0.0, elapsed_ - duration_);
}

void EaseRate::stop() {
    if (!inner_->isDone()) inner_->stop();
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate_);
}

float EaseInOut::ease(float t) const {
    t *= 2;
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves mirror each other and
    // meet at 0.5.
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace engine
