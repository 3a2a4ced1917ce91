/*
 * Turns an action's progress from 0 to 1 into a sprite-frame index and sets that frame on the
 * target, touching the node only when the index changes.
 */
#include "engine/core/Animate.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation || animation->getFrameNames().empty()) return nullptr;
    return makeAutoreleased<Animate>(animation);
}

Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrameNames();
    int count = static_cast<int>(frames.size());
    int total = count * static_cast<int>(std::max(1u, animation_->getLoops()));
    // With 3 frames and 2 loops, t = 0.5 gives 3, the first frame again; t = 1 gives 6, cut to 5,
    // the last frame.
    int index = std::min(total - 1, static_cast<int>(t * total));
    if (index == shown_) return;
    shown_ = index;
    target_->setDisplayFrameByName(frames[index % count]);
}

}  // namespace engine
