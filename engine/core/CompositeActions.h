// Actions made of actions. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

// Runs its actions one after the other. Sequence::create(a, b, c) or with a trailing nullptr;
// nullptr entries are skipped.
class Sequence : public FiniteTimeAction {
public:
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (add(list, actions), ...);
        return createWithList(list);
    }
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return current_ >= actions_.size(); }
    void stop() override;
    Action* clone() const override;

private:
    static void add(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* a) {
        if (a) list.push_back(a);
    }
    static void add(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
};

// Runs its actions at the same time; done when the longest is.
class Spawn : public FiniteTimeAction {
public:
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        std::vector<FiniteTimeAction*> list;
        (add(list, actions), ...);
        return createWithList(list);
    }
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;

private:
    static void add(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* a) {
        if (a) list.push_back(a);
    }
    static void add(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}
    std::vector<RefPtr<FiniteTimeAction>> actions_;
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
