/*
 * Keeps two lists, per-frame updates and keyed timers, and on each tick runs the updates first,
 * then the timers that are due. Entries belong to a target pointer that is only compared, so
 * owners must unschedule before they go away. Cancelling marks an entry dead, and purge() erases
 * it once no tick is running, which keeps the indexes of a running loop valid.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
// Frame times are sums of 1/60: without a tolerance a 0.5 s timer would wait for a 31st frame.
constexpr double kTolerance = 1e-6;
}  // namespace

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned calls, float delay,
                         const std::string& key, bool paused) {
    auto shared = std::make_shared<Callback>(std::move(callback));
    for (Timer& t : timers_) {
        if (!t.dead && t.target == target && t.key == key) {
            // Elapsed time, any pending first delay and the paused state carry over, so
            // rescheduling a key does not restart its wait.
            t.callback = shared;
            t.interval = std::max(0.f, interval);
            t.callsLeft = calls;
            return;
        }
    }
    Timer timer{target, key, shared, std::max(0.f, interval), std::max(0.f, delay), calls};
    timer.waitingForDelay = true;
    timer.paused = paused;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (Timer& t : timers_)
        if (t.target == target && t.key == key) t.dead = true;
    purge();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    forTarget(target, [](auto& entry) { entry.dead = true; });
    purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.dead && t.target == target && t.key == key; });
}

void Scheduler::scheduleUpdate(const void* target, std::function<void(float)> update, bool paused) {
    for (Update& u : updates_)
        if (!u.dead && u.target == target) return;
    updates_.push_back({target, std::make_shared<std::function<void(float)>>(std::move(update)), paused});
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (Update& u : updates_)
        if (u.target == target) u.dead = true;
    purge();
}

void Scheduler::pauseTarget(const void* target) {
    forTarget(target, [](auto& entry) { entry.paused = true; });
}

void Scheduler::resumeTarget(const void* target) {
    forTarget(target, [](auto& entry) { entry.paused = false; });
}

bool Scheduler::update(float dt) {
    bool ran = false;
    ++depth_;
    // Entries added by callbacks of this tick lie beyond these counts and wait for the next tick.
    size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].dead || updates_[i].paused) continue;
        // This copy keeps the function alive if the callback reschedules its own key or grows the
        // vector.
        auto callback = updates_[i].callback;
        (*callback)(dt);
        ran = true;
    }
    size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& t = timers_[i];
        if (t.dead || t.paused) continue;
        t.elapsed += dt;
        double due = t.waitingForDelay ? t.delay : t.interval;
        if (t.elapsed + kTolerance < due) continue;
        float passed = static_cast<float>(t.elapsed);
        // Overshoot is dropped, not carried over: with interval 0.5 and dt 0.3 the calls come at
        // 0.6 and 1.2, each passed 0.6.
        t.elapsed = 0;
        t.waitingForDelay = false;
        // A count of 3 goes 3, 2, 1 and dies on the third call; 0 never matches and repeats
        // without end.
        bool last = t.callsLeft == 1;
        if (t.callsLeft > 1) --t.callsLeft;
        // All changes to t come before the call, since the callback may add a timer and reallocate
        // the vector, leaving t dangling.
        if (last) t.dead = true;
        auto callback = t.callback;
        (*callback)(passed);
        ran = true;
    }
    --depth_;
    purge();
    return ran;
}

void Scheduler::clear() {
    for (Timer& t : timers_) t.dead = true;
    for (Update& u : updates_) u.dead = true;
    purge();
}

void Scheduler::purge() {
    // A depth counter instead of a flag also covers a callback that calls update() again: only the
    // outermost tick erases.
    if (depth_ > 0) return;
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
}

}  // namespace engine
