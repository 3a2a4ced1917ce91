#pragma once

#include <vector>

#include "engine/core/Types.h"

namespace engine::testing {
class Driver;
}

// The touches a player makes on the game's moving parts, through the driver. Main thread only.
namespace play {

// The gesture of trap `trapNo` as the stage shows it: the pull of the trigger, the swipe across its
// line, or the tap on its spring or drop button. False for the traps no touch springs (the ones a
// bird's weight tips) and for numbers without a trap.
bool springTrap(engine::testing::Driver& driver, int trapNo);

// One touch round the gacha dial at `centre`: down at 90 degrees, one move (and one frame) per angle
// of `angles` (degrees, counter-clockwise from the right), up at the last.
void moveOnDial(engine::testing::Driver& driver, engine::Vec2 centre, const std::vector<float>& angles);

// `steps` moves of `degrees` each from 90 degrees (negative: clockwise).
std::vector<float> dialTurn(int steps, float degrees);

}  // namespace play
