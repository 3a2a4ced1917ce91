#pragma once

#include "engine/core/Types.h"

// The fixed geometry of bird places on a stage: the ground tables, the 28 tree perches of the night
// forest, tree levels and the scale and drawing order that make far birds small.
class BirdPlaces {
public:
    static constexpr int kPerchCount = 28;
    static constexpr int kTableSize = 9;

    // Ground place for a zone from table indexes ix and iy (0..8): zone 2 middle, zone 3 low, else wide.
    static engine::Vec2 ground(int zone, int ix, int iy);
    static engine::Vec2 perch(int index);
    // (bound, offset) of the perch draw for a zone: index = pick(bound) + offset.
    static void perchDraw(int zone, int& bound, int& offset);
    // Tree level from a height: 320..350 -> 8, (350, 390] -> 7, (390, 410] -> 6, above 410 -> 5, else 0.
    static int treeLevel(float y);

    struct Depth {
        int zorder;
        float scale;
    };
    // Drawing order and scale of a bird standing at height y.
    static Depth depth(float y);
    // Depth of a bird perched at a tree level 5..8; false for other levels.
    static bool treeDepth(int level, Depth& out);
};
