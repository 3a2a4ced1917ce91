#pragma once

#include "engine/core/Types.h"

namespace engine {
class Action;
}
struct BirdKind;

// A walk of a bird of `kind` drawn at `scale` from `from` to `to`: four hops with rests for hopping
// kinds (on the spot when the places are equal), a steady move for the others. It lasts
// birdWalkSeconds(kind).
engine::Action* birdWalk(const BirdKind& kind, float scale, engine::Vec2 from, engine::Vec2 to);
float birdWalkSeconds(const BirdKind& kind);
