/*
 * Computes a node's position, scale, rotation, opacity, colour or visibility from t, which runs
 * from 0 at the start to 1 at the end. startWithTarget() reads the node's current value, and
 * update() works from that stored start instead of the last frame's result, so rounding errors do
 * not build up. Where the goal or the delta depends on the start, the derived class calls its
 * base's startWithTarget() first and then does the sum.
 */
#include "engine/core/IntervalActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    // Rounds to the nearest value, where a plain cast would cut off: 0 to 255 at t = 0.5 gives
    // 127.5, hence 128. Needs t within 0 to 1, because a result above 255 wraps in the cast (306
    // becomes 50).
    return static_cast<uint8_t>(std::lround(lerp(a, b, t)));
}
}  // namespace

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(duration);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveBy::update(float t) {
    // Sets an absolute position, so a position set by other code between two updates is
    // overwritten.
    target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(duration, position);
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_, which the base call has just read. end_ stays unchanged, so a later start from
    // another place gets its own delta.
    delta_ = end_ - start_;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void JumpBy::update(float t) {
    // Progress within the current hop: with 2 jumps, t = 0.75 gives 1.5, so the second hop is half
    // done (0.5).
    float hop = std::fmod(t * jumps_, 1.0f);
    // The last hop lands exactly.
    if (t >= 1) hop = 0;
    // 4 * hop * (1 - hop) is a parabola that is 0 at both ends of a hop and 1 in the middle, so
    // height_ is the peak above the straight path.
    float y = height_ * 4 * hop * (1 - hop) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return makeAutoreleased<ScaleTo>(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return makeAutoreleased<ScaleBy>(duration, factor, factor);
}
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Worked out anew at each start, so running the action again multiplies again: factor 1.5
    // takes a scale of 2 to 3, then to 4.5.
    endX_ = startX_ * fx_;
    endY_ = startY_ * fy_;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(duration, degrees);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}
void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Drops whole turns so the difference below compares angles within one turn: 725 becomes 5,
    // which looks the same. fmod keeps the sign, so negative angles stay negative.
    start_ = std::fmod(start_, 360.f);
    delta_ = std::fmod(end_, 360.f) - start_;
    // From 350 to 10 the raw delta is -340, which becomes +20 and ends at 370, the same direction
    // as 10. From 10 to 350 it is 340, which becomes -20.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(duration);
}
FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return makeAutoreleased<TintTo>(duration, Color3B(r, g, b));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
void TintTo::update(float t) {
    target_->setColor(
        Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)));
}

Blink* Blink::create(float duration, int blinks) {
    return makeAutoreleased<Blink>(duration, blinks);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    // Ends on the original visibility whatever the blink phase. The count test also keeps the
    // division below from dividing by zero.
    if (t >= 1 || blinks_ <= 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes one slice, hidden in its first half and visible in its second. With 2
    // blinks a slice is 0.5: hidden up to t = 0.25, visible until 0.5, then hidden again.
    float slice = 1.0f / blinks_;
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}
void Blink::stop() {
    // A stop in the hidden half of a slice would otherwise leave the node invisible. Without a
    // target there is nothing to restore.
    if (target_) target_->setVisible(originalVisible_);
}

}  // namespace engine
