// Per-frame and interval callbacks, keyed by target and name. Main thread only.
// Nodes use it through Node::schedule*; other engine parts may schedule with any stable target
// pointer. Callbacks added during a tick first run in the next tick; removal takes effect at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // interval 0 = every frame; `calls` 0 = until unscheduled. The first call comes `delay` seconds
    // after scheduling when calls is given, otherwise one interval after scheduling.
    void schedule(Callback callback, const void* target, float interval, unsigned calls, float delay,
                  const std::string& key, bool paused);
    void schedule(Callback callback, const void* target, float interval, const std::string& key,
                  bool paused) {
        schedule(std::move(callback), target, interval, 0, interval, key, paused);
    }
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update hook of a target.
    void scheduleUpdate(const void* target, std::function<void(float)> update, bool paused);
    void unscheduleUpdate(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    // Runs updates, then timers, for `dt` seconds of game time; true when any callback ran.
    bool update(float dt);
    // Drops everything (used when the Director resets).
    void clear();

private:
    struct Timer {
        const void* target;
        std::string key;
        // Shared so that a callback may replace or remove its own timer while it runs.
        std::shared_ptr<Callback> callback;
        double interval;
        double delay;
        unsigned callsLeft;  // 0 = unlimited
        double elapsed = 0;
        bool waitingForDelay = true;
        bool paused = false;
        bool dead = false;
    };
    struct Update {
        const void* target;
        std::shared_ptr<std::function<void(float)>> callback;
        bool paused;
        bool dead = false;
    };
    void purge();
    // Applies `change` to every timer and update hook of the target.
    template <class Change>
    void forTarget(const void* target, Change change) {
        for (Timer& t : timers_)
            if (t.target == target) change(t);
        for (Update& u : updates_)
            if (u.target == target) change(u);
    }

    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    int depth_ = 0;
};

}  // namespace engine
