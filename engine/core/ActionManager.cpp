/*
 * Holds the running actions of all nodes in one list and advances them in the order they were
 * added. Removed and finished actions are first marked dead and then erased by purge, which waits
 * while an update is going on, so a step may add or remove actions freely.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action stopped earlier still carries its cancelled mark, which would keep canContinue
    // false on a new run.
    action->setCancelled(false);
    action->startWithTarget(target);
    entries_.push_back({RefPtr<Action>(action), target, paused});
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (!e.dead && e.action.get() == action) {
            e.dead = true;
            // Set before stop(), so the action already counts as cancelled while stop() runs. One
            // that is done gets no stop().
            action->setCancelled(true);
            if (!action->isDone()) action->stop();
        }
    }
    purge();
}

void ActionManager::removeActionsByTag(int tag, Node* target) {
    for (Entry& e : entries_) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            e.dead = true;
            e.action->setCancelled(true);
            if (!e.action->isDone()) e.action->stop();
        }
    }
    purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& e : entries_) {
        if (!e.dead && e.target == target) {
            e.dead = true;
            e.action->setCancelled(true);
            if (!e.action->isDone()) e.action->stop();
        }
    }
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

// Paused actions are counted too; only dead entries are left out.
size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [target](const Entry& e) { return !e.dead && e.target == target; });
}

std::vector<int> ActionManager::getRunningActionTags(const Node* target) const {
    std::vector<int> tags;
    for (const Entry& e : entries_)
        if (!e.dead && e.target == target) tags.push_back(e.action->getTag());
    return tags;
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) e.paused = false;
}

bool ActionManager::update(float dt) {
    bool ran = false;
    ++depth_;
    // Taken before the loop, so actions added during a step get their first dt in the next update.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || entries_[i].paused) continue;
        // A copy, not a reference into the vector, which may move its entries when the step adds
        // an action.
        RefPtr<Action> action = entries_[i].action;
        action->advance(dt);
        ran = true;
        // The vector may have grown during the step; index again.
        if (action->isDone() && !entries_[i].dead) entries_[i].dead = true;
    }
    --depth_;
    purge();
    return ran;
}

// Cancels everything without calling stop() on the actions, unlike the removals above.
void ActionManager::clear() {
    for (Entry& e : entries_) {
        e.dead = true;
        e.action->setCancelled(true);
    }
    purge();
}

void ActionManager::purge() {
    // Erasing during an update would shift the indices of its loop. A depth instead of a flag
    // keeps this true for an update called from within another.
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

}  // namespace engine
