/*
 * Runs child actions one after the other, side by side or repeatedly by passing the frame's time
 * down to them. advance takes the seconds available and returns what is left once the action is
 * done, or 0 while it still runs, so a parent can spend the rest in the same frame. A child is
 * started before it is first advanced, and canContinue is consulted before going on to another
 * child or round.
 */
#include "engine/core/CompositeActions.h"

#include <algorithm>

namespace engine {

namespace {
float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    float sum = 0;
    for (auto* a : actions) sum += a->getDuration();
    return sum;
}
float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (auto* a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}
}  // namespace

// --- Sequence ---

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionGroup(totalDuration(actions), actions) {}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

// Children of 0.3 s and 0.5 s advanced by 0.4: the first leaves 0.1, and the second starts and
// uses it in the same call, so no time is lost between them.
double Sequence::advance(double dt) {
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        double left = action->advance(dt);
        if (!action->isDone()) return 0;
        ++current_;
        if (current_ < actions_.size()) {
            if (!canContinue()) return 0;
            actions_[current_]->startWithTarget(target_);
        }
        dt = left;
    }
    return dt;
}

void Sequence::stop() {
    if (current_ < actions_.size()) actions_[current_]->stop();
}

// --- Spawn ---

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionGroup(longestDuration(actions), actions) {}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (auto& a : actions_) a->startWithTarget(target);
}

// Every unfinished child gets the full dt, and the smallest remainder counts: children of 1 s and
// 3 s advanced by 4 leave 3 and 1, so 1 is returned. Without children the whole dt comes back.
double Spawn::advance(double dt) {
    double left = dt;
    for (auto& a : actions_) {
        if (!canContinue()) return 0;
        if (!a->isDone()) left = std::min(left, a->advance(dt));
    }
    return isDone() ? left : 0;
}

bool Spawn::isDone() const {
    return std::all_of(actions_.begin(), actions_.end(), [](auto& a) { return a->isDone(); });
}

void Spawn::stop() {
    for (auto& a : actions_)
        if (!a->isDone()) a->stop();
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return action ? makeAutoreleased<Repeat>(action, times) : nullptr;
}

// Reads the action's duration at once, so it must not be nullptr; create checks that.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(action->getDuration() * times), inner_(action), times_(times) {
    adopt(action);
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    inner_->startWithTarget(target);
}

double Repeat::advance(double dt) {
    // With times_ 0 the loop is skipped: the action is done from the start and hands back all of
    // dt.
    while (count_ < times_) {
        double left = inner_->advance(dt);
        if (!inner_->isDone()) return 0;
        // The last round returns before the restart, so the inner action stays done and stop()
        // leaves it alone.
        if (++count_ >= times_) return left;
        if (!canContinue()) return 0;
        inner_->startWithTarget(target_);
        dt = left;
    }
    return dt;
}

void Repeat::stop() {
    if (!inner_->isDone()) inner_->stop();
}

Action* Repeat::clone() const {
    return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_);
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return action ? makeAutoreleased<RepeatForever>(action) : nullptr;
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {
    adopt(action);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

double RepeatForever::advance(double dt) {
    for (;;) {
        double left = inner_->advance(dt);
        if (!inner_->isDone() || !canContinue()) return 0;
        // Restarted before the check below, so the next frame finds a fresh round even when this
        // one ends here. An inner action of 0.5 s with dt 1.2 runs two full rounds and 0.2 s of a
        // third.
        inner_->startWithTarget(target_);
        // A round that used no time runs once per frame instead of forever.
        if (left <= 0 || left >= dt) return 0;
        dt = left;
    }
}

void RepeatForever::stop() {
    if (!inner_->isDone()) inner_->stop();
}

Action* RepeatForever::clone() const {
    return create(static_cast<FiniteTimeAction*>(inner_->clone()));
}

}  // namespace engine
