// Runs an Animation on a node through Node::setDisplayFrameByName. It stays on the last frame when
// done; the first frame is never restored. Main thread only.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Animation.h"

namespace engine {

class Animate : public ActionInterval {
public:
    // nullptr when `animation` is nullptr or has no frames.
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(animation_.get()); }
    Animation* getAnimation() const { return animation_.get(); }

protected:
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    int shown_ = -1;
};

}  // namespace engine
