/*
 * Turns a trap's table row and number into the timings and choices a release needs. load reads the
 * row into a TrapAbout; checkMs turns its type and reduceTime into the moment of the capture
 * check, and waveMs uses that moment to cut off the fleeing waves that would come too late. The
 * remaining functions need just the trap number or the type.
 */
#include "game/stage/TrapTraits.h"

#include <cmath>

#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"

std::optional<TrapAbout> TrapAbout::load(int no) {
    if (no == 0) return std::nullopt;
    TextRow row = Util::getTrapAbout(no);
    // Column 15 is the highest one read below, so a shorter row counts as no trap at all.
    if (row.size() < 16) return std::nullopt;
    TrapAbout s;
    s.no = Util::toInt(row[0]);
    s.type = Util::toInt(row[2]);
    s.startX = static_cast<float>(Util::toReal(row[7]));
    s.startY = static_cast<float>(Util::toReal(row[8]));
    s.angle = Util::toInt(row[9]);
    s.reduceTime = Util::toReal(row[10]);
    s.areaX = static_cast<float>(Util::toReal(row[11]));
    s.areaY = static_cast<float>(Util::toReal(row[12]));
    s.scale = static_cast<float>(Util::toReal(row[13]));
    s.restitution = static_cast<float>(Util::toReal(row[14]));
    s.weight = static_cast<float>(Util::toReal(row[15]));
    return s;
}

namespace trap_traits {

namespace {

struct Waves {
    int firstMs;
    int stepMs;
};

std::optional<Waves> wavesOf(int type) {
    switch (type) {
        case 1:
            return Waves{400, 200};
        case 2:
            return Waves{600, 100};
        case 3:
            return Waves{700, 100};
        case 4:
            return Waves{200, 100};
        case 7:
            return Waves{300, 100};
        default:
            return std::nullopt;
    }
}

int reduceMs(const TrapAbout& about) {
    // Rounds instead of truncating, so a product just under a whole number does not lose a
    // millisecond.
    return static_cast<int>(std::lround(about.reduceTime * 1000));
}

}  // namespace

int gestureType(int trapNo) {
    if (trapNo < 1) return 0;
    if (trapNo <= 4) return 1;
    if (trapNo <= 6) return 2;
    if (trapNo <= 9) return 3;
    if (trapNo <= 12) return 4;
    if (trapNo <= 14) return 5;
    if (trapNo <= 16) return 6;
    if (trapNo <= 18) return 7;
    if (trapNo <= 20) return 8;
    return 0;
}

bool usedUp(int trapNo) {
    return (trapNo >= 10 && trapNo <= 12) || trapNo == 17 || trapNo == 18;
}

const BoolSetting* firstUseKey(int type) {
    switch (type) {
        case 1:
            return &settings::done_trap_1;
        case 2:
        case 3:
            return &settings::done_trap_2;
        case 6:
            return &settings::done_trap_6;
        case 7:
            return &settings::done_trap_7;
        default:
            return nullptr;
    }
}

int checkMs(const TrapAbout& about) {
    switch (about.type) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
            return 1000 - reduceMs(about);
        case 7:
            return 700 - reduceMs(about);
        case 8:
            return 700;
        default:
            return 0;
    }
}

std::vector<int> waveMs(const TrapAbout& about) {
    std::vector<int> times;
    auto waves = wavesOf(about.type);
    // Types without waves, such as 6 and 8, give an empty list even though they have a check.
    if (!waves) return times;
    int check = checkMs(about);
    for (int k = 0; k < 3; ++k) {
        int at = waves->firstMs + k * waves->stepMs;
        // Strictly earlier: type 1 offers 400, 600 and 800, and with a reduceTime of 0.2 the check
        // falls at 1000 - 200 = 800, so 400 and 600 stay and 800 is dropped.
        if (at < check) times.push_back(at);
    }
    return times;
}

}  // namespace trap_traits
