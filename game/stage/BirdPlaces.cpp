/*
 * Maps zones, table indexes and heights to places, scales and drawing orders, using fixed tables
 * and no state. Perches are grouped by height, so the index ranges of perchDraw and the height
 * limits of treeLevel describe the same groups and must change together.
 */
#include "game/stage/BirdPlaces.h"

#include <cmath>

namespace {

constexpr int kX[9] = {30, 60, 90, 120, 150, 180, 210, 240, 270};
constexpr int kYWide[9] = {155, 170, 190, 220, 240, 270, 300, 330, 360};
constexpr int kYMiddle[9] = {200, 210, 220, 230, 240, 250, 260, 270, 280};
constexpr int kYLow[9] = {160, 165, 170, 175, 180, 185, 190, 195, 200};

constexpr int kPerchX[28] = {46,  73,  106, 131, 167, 197, 228, 265, 297, 26, 70, 108, 143, 184,
                             221, 249, 284, 44,  91,  132, 186, 238, 295, 25, 94, 157, 225, 278};
constexpr int kPerchY[28] = {420, 416, 420, 422, 425, 427, 430, 432, 435, 406, 404, 402, 399, 395,
                             391, 392, 394, 354, 356, 360, 364, 370, 372, 343, 337, 332, 328, 335};

// Index of the 5-point band (lower, lower + 5] holding y, counted from the band starting at lower.
int band(float y, float lower) {
    // For y 172 and lower 160, 12 / 5 is 2.4, rounded up to 3, less 1 gives band 2. A y equal to
    // lower would give -1, so callers test the lower bound first.
    return static_cast<int>(std::ceil((y - lower) / 5.0f)) - 1;
}

}  // namespace

engine::Vec2 BirdPlaces::ground(int zone, int ix, int iy) {
    const int* ys = zone == 2 ? kYMiddle : zone == 3 ? kYLow : kYWide;
    return {static_cast<float>(kX[ix]), static_cast<float>(ys[iy])};
}

engine::Vec2 BirdPlaces::perch(int index) {
    // The index is not checked here; it must be in 0..27.
    return {static_cast<float>(kPerchX[index]), static_cast<float>(kPerchY[index])};
}

// Zones 5 to 8 split the perches into 0..8, 9..16, 17..22 and 23..27, whose heights give the same
// number in treeLevel. Zone 1 leaves out the last five.
void BirdPlaces::perchDraw(int zone, int& bound, int& offset) {
    switch (zone) {
        case 1:
            bound = 23, offset = 0;
            break;
        case 5:
            bound = 9, offset = 0;
            break;
        case 6:
            bound = 8, offset = 9;
            break;
        case 7:
            bound = 6, offset = 17;
            break;
        case 8:
            bound = 5, offset = 23;
            break;
        default:
            bound = 28, offset = 0;
            break;
    }
}

int BirdPlaces::treeLevel(float y) {
    if (y >= 320 && y <= 350) return 8;
    if (y > 350 && y <= 390) return 7;
    if (y > 390 && y <= 410) return 6;
    if (y > 410) return 5;
    return 0;
}

// The limits are tested in ascending order, so each branch relies on the ones before it having
// failed.
BirdPlaces::Depth BirdPlaces::depth(float y) {
    if (y <= 130) return {70, 0.75f};
    if (y <= 140) return {68, 0.70f};
    if (y <= 155) return {66, 0.68f};
    if (y <= 160) return {64, 0.67f};
    if (y <= 225) {
        int k = band(y, 160);
        // At y 225 k is 12, giving order 38 and scale 0.54, just before the 36 and 0.53 of the
        // next branch.
        return {62 - 2 * k, 0.66f - 0.01f * k};
    }
    if (y <= 230) return {36, 0.53f};
    if (y <= 235) return {34, 0.53f};
    if (y <= 330) {
        int k = band(y, 235);
        // The integer division lowers the scale only every second band, while the order drops in
        // each one.
        return {32 - k, 0.52f - 0.01f * (k / 2)};
    }
    if (y <= 390) {
        int k = band(y, 330);
        return {13 - k, 0.42f - 0.01f * k};
    }
    if (y <= 395) return {1, 0.30f};
    return {0, 0.28f};
}

// The odd orders 51 to 57 fall between the even orders 50 to 56 that GameLayer gives the trees. On
// false, out is left untouched.
bool BirdPlaces::treeDepth(int level, Depth& out) {
    switch (level) {
        case 8:
            out = {57, 0.68f};
            return true;
        case 7:
            out = {55, 0.60f};
            return true;
        case 6:
            out = {53, 0.52f};
            return true;
        case 5:
            out = {51, 0.44f};
            return true;
        default:
            return false;
    }
}
