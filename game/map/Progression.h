#pragma once

// The progression rules the map pays out: medals for an area's stars and the player level from the
// birds caught. Reads the level table; no other state.
class Progression {
public:
    static constexpr int kMaxLevel = 30;

    // The medal a build of the area view awards from medal level m (0 none, 3 bronze, 2 silver,
    // 1 gold) at that star ratio; 0 when none. One step per build.
    static int nextMedal(int m, double ratio);
    // Eggs for the medal level (3 bronze, 5 silver, 10 gold).
    static int medalReward(int medal);

    struct Level {
        int level = 1;
        int need = 0;    // birds to catch at this level for the next one; 0 when the table has none
        int caught = 0;  // birds caught in all
        int within = 0;  // birds caught since reaching this level
    };
    // The standing at a level: what the table asks of it and how far the caught birds reach.
    static Level at(int level, int caught);
    // Walks up from `level` while the caught birds pass each level's need. The walk stops at 30 and at
    // the first level the table does not describe (no row or no positive need), so a missing or empty
    // table never jumps the player ahead.
    static Level walk(int level, int caught);
};
