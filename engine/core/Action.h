// Actions: timed changes of a node, run by Node::runAction. Main thread only.
//
// Time comes only from the dt the Director passes. Every action knows how much of a frame's dt it
// used, so a sequence fed one large dt still runs its steps in order and finishes exactly; time left
// over by one step flows into the next.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    Node* getTarget() const { return target_; }

    // Binds to `target` and resets to the beginning.
    virtual void startWithTarget(Node* target);
    // Advances by `dt`; returns the part of dt not used (0 while running, > 0 only once done).
    virtual double advance(double dt) = 0;
    virtual bool isDone() const = 0;
    // Called when the action is stopped before it is done.
    virtual void stop() {}
    // A fresh copy, not started: the same action for another node.
    virtual Action* clone() const = 0;

    // True once this action, or the composite it belongs to, was stopped. Composites check it between
    // their steps, so nothing runs after a stop or after the target was removed by a step.
    bool isCancelled() const { return cancelled_ || (owner_ && owner_->isCancelled()); }
    // Set by the ActionManager when it stops or starts the action.
    void setCancelled(bool cancelled) { cancelled_ = cancelled; }

protected:
    Action() = default;
    // Marks `child` as a part of this composite.
    void adopt(Action* child) { child->owner_ = this; }
    // The target is still there to act on: not stopped, still in a running tree.
    bool canContinue() const;
    Node* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
    Action* owner_ = nullptr;
    bool cancelled_ = false;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};

// Progress-based action: subclasses implement update(t) for t from 0 to 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    virtual void update(float t) = 0;

private:
    double elapsed_ = 0;
    bool done_ = false;
};

// Happens at once when first advanced.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    virtual void execute() = 0;

private:
    bool done_ = false;
};

}  // namespace engine
