/*
 * Keeps the time of single actions. startWithTarget rewinds an action, and advance then moves it
 * on and hands back the time it did not need.
 */
#include "engine/core/Action.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

namespace {
// Frame times are sums of 1/60; an action of 0.45 s must end on frame 27, not 28.
constexpr double kTolerance = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

bool Action::canContinue() const {
    return !isCancelled() && target_ && target_->isRunning();
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double ActionInterval::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + kTolerance >= duration_) {
        // A duration of 0 ends here on the first step, so the division below never sees it. With
        // 0.45 s to run, a single dt of 0.5 gives back 0.05.
        done_ = true;
        update(1);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

double ActionInstant::advance(double dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

}  // namespace engine
