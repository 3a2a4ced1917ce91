#pragma once

#include <string>

// The attributes of one bird kind that the stage reads, from its master row. Numbers outside 1..5 (or a
// kind without a row, which reads as empty texts) are clamped into 1..5, so they always index the
// per-attribute tables. Main thread only.
struct BirdKind {
    int bNo = 0;
    // The kind has a master row.
    bool known = false;
    int speed = 1;
    int caution = 1;
    int power = 1;
    int moveType = 0;
    int silverMoney = 0;
    std::string eatable;

    static BirdKind load(int bNo);

    // The food number written in decimal occurs in the eatable text (a plain substring test).
    bool likes(int foodNo) const;
    // Base duration D of walks and flights, by speed.
    double duration() const;
    // Vertical walking factor, by caution.
    double cautionFactor() const;
    // Catch-up drift in points per minute, by caution.
    int driftRate() const;
};
