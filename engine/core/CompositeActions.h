// Actions made of actions. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

// Holds the actions of a Sequence or a Spawn, which differ only in how they run them.
// Group::create(a, b, c) or with a trailing nullptr; nullptr entries are skipped.
template <class Group>
class ActionGroup : public FiniteTimeAction {
public:
    template <class... Actions>
    static Group* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (add(list, actions), ...);
        return createWithList(list);
    }
    static Group* createWithList(const std::vector<FiniteTimeAction*>& actions) {
        return makeAutoreleased<Group>(actions);
    }
    Action* clone() const override {
        std::vector<FiniteTimeAction*> copies;
        for (auto& a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
        return createWithList(copies);
    }

protected:
    ActionGroup(float duration, const std::vector<FiniteTimeAction*>& actions) : FiniteTimeAction(duration) {
        for (auto* a : actions) {
            adopt(a);
            actions_.emplace_back(a);
        }
    }
    std::vector<RefPtr<FiniteTimeAction>> actions_;

private:
    static void add(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* a) {
        if (a) list.push_back(a);
    }
    static void add(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}
};

// Runs its actions one after the other.
class Sequence : public ActionGroup<Sequence> {
public:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return current_ >= actions_.size(); }
    void stop() override;

private:
    size_t current_ = 0;
};

// Runs its actions at the same time; done when the longest is.
class Spawn : public ActionGroup<Spawn> {
public:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override;
    void stop() override;
};

// Runs `action` `times` times.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return count_ >= times_; }
    void stop() override;
    Action* clone() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned count_ = 0;
};

// Runs `action` again and again until stopped. An inner action that takes no time runs once per
// frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    explicit RepeatForever(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
