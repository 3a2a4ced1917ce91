/*
 * Implements the one-shot actions: each execute() makes a single change to target_ or calls a
 * stored function, and returns at once. The actions that change a node use target_ unchecked, so
 * it must be set first.
 */
#include "engine/core/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

Show* Show::create() {
    return makeAutoreleased<Show>();
}
void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}
void Hide::execute() {
    target_->setVisible(false);
}

FlipX* FlipX::create(bool flipped) {
    return makeAutoreleased<FlipX>(flipped);
}
void FlipX::execute() {
    target_->setFlippedX(flipped_);
}

RemoveSelf* RemoveSelf::create() {
    return makeAutoreleased<RemoveSelf>();
}
void RemoveSelf::execute() {
    target_->removeFromParentAndCleanup(true);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return makeAutoreleased<CallFunc>(std::move(fn));
}
void CallFunc::execute() {
    // An empty std::function would throw when called, so an action without one does nothing.
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return makeAutoreleased<CallFuncN>(std::move(fn));
}
void CallFuncN::execute() {
    if (fn_) fn_(target_);
}

}  // namespace engine
