#pragma once

#include <optional>
#include <vector>

#include "game/data/Setting.h"

// One trap_about row as the stage reads it.
struct TrapAbout {
    int no = 0;
    int type = 0;
    float startX = 0;
    float startY = 0;
    // Degrees.
    int angle = 0;
    double reduceTime = 0;
    float areaX = 0;
    float areaY = 0;
    float scale = 1;
    float restitution = 0;
    float weight = 1;

    // The row of trap `no`; nothing when there is none.
    static std::optional<TrapAbout> load(int no);
};

// What depends on a trap's number or type: the gesture, whether it is used up, the first-use setting,
// the capture check and the fleeing waves. Times are whole milliseconds from the gesture, so that a
// wave and the check compare exactly.
namespace trap_traits {

inline constexpr int kTypes = 8;

// The release type the trap number's gesture springs (0 for numbers outside 1..20).
int gestureType(int trapNo);
// Traps 10..12 and 17..18 are used up by a catch; the others go back to stock.
bool usedUp(int trapNo);
// The setting that records the first spring of the type, or nullptr (types 4, 5, 8).
const BoolSetting* firstUseKey(int type);
// Milliseconds from the gesture to the capture check; 0 for type 5 (no check).
int checkMs(const TrapAbout& about);
// The fleeing waves that come strictly before the check.
std::vector<int> waveMs(const TrapAbout& about);
// Seconds from milliseconds, for actions.
inline float seconds(int ms) {
    return static_cast<float>(ms) / 1000.0f;
}

}  // namespace trap_traits
