/*
 * Builds the walk action of a bird, with a total time equal to the kind's duration: four times 0.2
 * plus 0.05 of it. At speed 3 that is four hops of 0.2 s, each followed by a 0.05 s rest.
 */
#include "game/stage/BirdWalk.h"

#include <vector>

#include "engine/core/Actions.h"
#include "game/stage/BirdKind.h"

namespace {

float hopSeconds(const BirdKind& kind) {
    return static_cast<float>(0.2 * kind.duration());
}

float restSeconds(const BirdKind& kind) {
    return static_cast<float>(0.05 * kind.duration());
}

}  // namespace

float birdWalkSeconds(const BirdKind& kind) {
    return (hopSeconds(kind) + restSeconds(kind)) * 4;
}

engine::Action* birdWalk(const BirdKind& kind, float scale, engine::Vec2 from, engine::Vec2 to) {
    if (kind.moveType != 1) return engine::MoveTo::create(birdWalkSeconds(kind), to);
    std::vector<engine::FiniteTimeAction*> hops;
    for (int k = 1; k <= 4; ++k) {
        // Stops are measured from the start, so the fourth lands on the target.
        engine::Vec2 stop(from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4);
        hops.push_back(engine::JumpTo::create(hopSeconds(kind), stop, scale * 10, 1));
        // A jump of height 0 to the place already reached serves as the rest.
        hops.push_back(engine::JumpTo::create(restSeconds(kind), stop, 0, 1));
    }
    return engine::Sequence::createWithList(hops);
}
