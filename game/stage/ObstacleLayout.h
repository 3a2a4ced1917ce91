#pragma once

#include <vector>

// The obstacles of one stage as its master row describes them: kinds 1 (small stone), 2 (large stone)
// and 3 (grass) at positions on the stage background, numbered from 0 in the row's order. Entries
// without a position, beyond the fourth or of another kind are not usable.
struct ObstacleLayout {
    static constexpr int kMaxObstacles = 4;
    static constexpr int kSmallStone = 1;
    static constexpr int kLargeStone = 2;
    static constexpr int kGrass = 3;

    struct Entry {
        int kind = 0;
        int x = 0;
        int y = 0;
    };

    // Empty when the stage has no row; logs one line when some entries are unusable.
    static ObstacleLayout read(int area, int stage);

    bool hasRow = false;
    std::vector<Entry> entries;  // one per usable index; kind 0 for an unusable one
    // The grass span: the least (from 400) and greatest (from 0) x of the row.
    int spanMin = 400;
    int spanMax = 0;

    const Entry* at(int index) const;
};
