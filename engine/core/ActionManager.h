// Runs the actions of every node. Main thread only; nodes use it through Node::runAction & co.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActions(const Node* target) const;
    std::vector<int> getRunningActionTags(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Advances every running action by `dt`; true when any ran. Actions started during this call start
    // next frame.
    bool update(float dt);
    void clear();

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool paused;
        bool dead = false;
    };
    void purge();
    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace engine
