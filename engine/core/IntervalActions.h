// Actions that change a node over a duration. Main thread only.
// "To" actions read the start value when they start; "By" actions add to it.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Types.h"

namespace engine {

// Declares the timed actions, which hold their parameters from construction and their start values
// from startWithTarget() onwards. For moves, jumps and rotation the "To" class extends the "By"
// class, keeps its goal in end_ and fills in the delta at the start, so both share one update().
// Scaling is built the other way round, with ScaleBy filling in the end values of ScaleTo. clone()
// passes on the original parameters and not the values read from a node, so a copy can start on
// any other node.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    Action* clone() const override { return create(duration_); }

protected:
    // The wait comes from the duration alone, so there is nothing to change on the node.
    void update(float) override {}
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, delta_); }

protected:
    void update(float t) override;
    // start_ means nothing before startWithTarget(). Both are protected because MoveTo computes
    // delta_ from start_.
    Vec2 start_, delta_;
};

// A MoveBy whose delta is known once the start is.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    // The delta handed to the base is a placeholder until startWithTarget() replaces it.
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), end_(position) {}
    void startWithTarget(Node* target) override;
    // Passes end_ and not delta_, since delta_ fits only the position this action last started
    // from.
    Action* clone() const override { return create(duration_, end_); }

private:
    Vec2 end_;
};

// `jumps` parabolic hops of `height` while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, delta_, height_, jumps_); }

protected:
    void update(float t) override;
    Vec2 start_, delta_;
    // Peak of each hop in the parent's units, added on top of the straight path to the goal.
    float height_;
    // Zero gives a plain slide, because the hop term in update() is then 0 throughout.
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    // As in MoveTo, the base gets a placeholder delta and end_ keeps the real goal for each start
    // and for clone().
    JumpTo(float duration, const Vec2& position, float height, int jumps)
        : JumpBy(duration, Vec2(), height, jumps), end_(position) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, end_, height_, jumps_); }

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    // Uses the same scale for both axes. Negative values are passed on unchanged, and the scale
    // then crosses zero on the way.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, endX_, endY_); }

protected:
    void update(float t) override;
    // The end values are protected and not const because ScaleBy overwrites them at each start.
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale by the factor over the duration: a ScaleTo whose end is known once the
// start is.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    // The 1, 1 given to ScaleTo are placeholders. update() must not run before startWithTarget()
    // has set the real end values.
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, 1, 1), fx_(factorX), fy_(factorY) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, fx_, fy_); }

private:
    // Kept apart from the end values so that clone() and a restart still know the factors and not
    // the result of one run.
    float fx_, fy_;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, delta_); }

protected:
    void update(float t) override;
    // In degrees, where a positive delta turns clockwise. It is not reduced to one turn, so 720
    // makes two full turns.
    float start_ = 0, delta_;
};

// Turns the shorter way to the angle (degrees, clockwise).
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees) : RotateBy(duration, 0), end_(degrees) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, end_); }

private:
    // The goal as given, which may lie outside 0 to 360. startWithTarget() reduces a copy and
    // leaves this value alone.
    float end_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, end_); }

protected:
    void update(float t) override;

private:
    // start_ is replaced by the node's own opacity at the start, so a fade from 100 begins at 100
    // and not at 255.
    uint8_t start_ = 255, end_;
};

// FadeTo 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    // Keeps the copy a FadeIn. The inherited clone() would return a plain FadeTo with the same
    // effect.
    Action* clone() const override { return create(duration_); }
};

// FadeTo 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    Action* clone() const override { return create(duration_); }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    // Takes a whole colour where create() takes three channels, so clone() has to split end_ up
    // again.
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), end_(color) {}
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, end_.r, end_.g, end_.b); }

protected:
    void update(float t) override;

private:
    Color3B start_, end_;
};

// Toggles visibility `blinks` times over the duration; restores the original visibility at the end
// or when stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    Blink(float duration, int blinks) : ActionInterval(duration), blinks_(blinks) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    Action* clone() const override { return create(duration_, blinks_); }

protected:
    void update(float t) override;

private:
    // Zero or less means no blinking: update() then just keeps the original visibility.
    int blinks_;
    // Read when the action starts, so a node that was hidden before blinking is hidden again
    // afterwards.
    bool originalVisible_ = true;
};

}  // namespace engine
