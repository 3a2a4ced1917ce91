/*
 * Works out medal steps and player levels purely from the arguments and the level table.
 */
#include "game/map/Progression.h"

#include "game/data/Util.h"

int Progression::nextMedal(int m, double ratio) {
    if (m == 0) return ratio >= 0.5 ? 3 : 0;
    // A full ratio takes bronze straight to gold; from no medal, bronze still comes first.
    if (ratio >= 1.0) return m == 1 ? 0 : 1;
    if (ratio >= 0.8) return m == 1 || m == 2 ? 0 : 2;
    return 0;
}

int Progression::medalReward(int medal) {
    switch (medal) {
        case 3:
            return 3;
        case 2:
            return 5;
        case 1:
            return 10;
        default:
            return 0;
    }
}

Progression::Level Progression::at(int level, int caught) {
    Level result;
    result.level = level;
    result.caught = caught;
    int before = 0;
    // With needs of 5 at level 1 and 8 at level 2, 7 birds at level 2 give need 8 and within 7 - 5
    // = 2.
    for (const IntRow& row : Util::getLevelData(level)) {
        if (row.size() < 2) continue;
        if (row[0] < level) before += row[1];
        if (row[0] == level) result.need = row[1];
    }
    result.within = caught - before;
    return result;
}

Progression::Level Progression::walk(int level, int caught) {
    Level current = at(level, caught);
    // Starting that example at level 1: 7 reaches 5, then 2 falls short of 8, so it ends at level
    // 2.
    while (current.level < kMaxLevel && current.need > 0 && current.within >= current.need) {
        current = at(current.level + 1, caught);
    }
    return current;
}
