/*
 * Turns a trap's gesture type, or a list of dial angles, into touches at fixed screen points or
 * taps on field nodes.
 */
#include "PlayGestures.h"

#include <cmath>

#include "engine/testing/Driver.h"
#include "game/stage/TrapTags.h"
#include "game/stage/TrapTraits.h"

namespace play {

// True means the touch was sent, or the button found and tapped, not that the trap has sprung;
// callers check that on the stage.
bool springTrap(engine::testing::Driver& driver, int trapNo) {
    const std::string field = "10000/";
    switch (trap_traits::gestureType(trapNo)) {
        case 1:
            driver.drag({290, 154}, {340, 154}, 0.1);
            return true;
        case 2:
        case 3:
        case 7:
            driver.swipe({150, 450}, {170, 450});
            return true;
        case 4:
            driver.swipe({230, 450}, {250, 450});
            return true;
        case 6:
            return driver.tapNode(field + std::to_string(trap_tag::kTrigger5));
        case 8:
            return driver.tapNode(field + std::to_string(trap_tag::kDrop));
        default:
            return false;
    }
}

void moveOnDial(engine::testing::Driver& driver, engine::Vec2 centre, const std::vector<float>& angles) {
    constexpr float kRadius = 60;
    auto at = [&](float a) {
        // Degrees to radians: 90 lands 60 points above the centre, 0 the same distance to its
        // right.
        float r = a * 3.14159265f / 180;
        return engine::Vec2(centre.x + kRadius * std::cos(r), centre.y + kRadius * std::sin(r));
    };
    driver.touchDown(at(90));
    for (float angle : angles) {
        driver.touchMove(at(angle));
        driver.frames(1);
    }
    // Without angles this is a plain tap at 90 degrees.
    driver.touchUp(at(angles.empty() ? 90 : angles.back()));
    driver.frames(1);
}

std::vector<float> dialTurn(int steps, float degrees) {
    std::vector<float> angles;
    // The angles are absolute, not increments: 3 steps of -30 give 60, 30, 0.
    for (int i = 1; i <= steps; ++i) angles.push_back(90 + degrees * static_cast<float>(i));
    return angles;
}

}  // namespace play
