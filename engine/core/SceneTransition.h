// Draws the change from one scene to another over a duration. Main thread only; used by the Director.
#pragma once

#include "engine/core/Director.h"

namespace engine {

class SceneTransition {
public:
    SceneTransition(TransitionKind kind, float seconds) : kind_(kind), duration_(seconds > 0 ? seconds : 0) {}
    void advance(double dt) { elapsed_ += dt; }
    bool isDone() const { return elapsed_ >= duration_; }
    void draw(Renderer& renderer, Scene* from, Scene* to) const;

private:
    void drawFade(Renderer& renderer, Scene* from, Scene* to, float t) const;
    void drawTiles(Renderer& renderer, Scene* from, Scene* to, float t) const;
    TransitionKind kind_;
    double duration_;
    double elapsed_ = 0;
};

}  // namespace engine
