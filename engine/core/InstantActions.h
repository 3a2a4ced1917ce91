// Actions that happen at once. Main thread only.
#pragma once

#include <functional>

#include "engine/core/Action.h"

namespace engine {

// Declares actions whose whole effect is one execute() call, with no start value and no progress
// to keep. create() returns an autoreleased object, so whoever keeps it longer must retain it.
// clone() builds a fresh action from the constructor argument alone and carries over no target,
// which lets one action serve as a template for many nodes.
class Show : public ActionInstant {
public:
    static Show* create();
    Action* clone() const override { return create(); }

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Action* clone() const override { return create(); }

protected:
    void execute() override;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    explicit FlipX(bool flipped) : flipped_(flipped) {}
    Action* clone() const override { return create(flipped_); }

protected:
    void execute() override;

private:
    bool flipped_;
};

// Removes the target from its parent with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    Action* clone() const override { return create(); }

protected:
    void execute() override;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Copies the function together with its captures: captured values are duplicated, while
    // captured pointers and references still lead to the same objects.
    Action* clone() const override { return create(fn_); }

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

// Like CallFunc, with the target node as argument.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    Action* clone() const override { return create(fn_); }

protected:
    void execute() override;

private:
    std::function<void(Node*)> fn_;
};

}  // namespace engine
