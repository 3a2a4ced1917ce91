/*
 * Checks how a window's size and place are picked for a 320 by 568 design. One test feeds usable
 * areas to the whole-number scale; the other feeds an asked scale, a remembered place and a list
 * of displays to the chooser.
 */
#include <gtest/gtest.h>

#include "engine/backend/WindowGeometry.h"

using engine::WindowGeometry;

namespace {

const engine::Size kDesign(320, 568);

bool same(const WindowGeometry& a, const WindowGeometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// The tighter side decides and fractions are dropped: 1080 / 568 is 1.9, so 1, while 1200 / 568 is
// 2.1, so 2. An area smaller than the design, even 0 by 0, still gives 1.
TEST(WindowGeometry, TheLargestWholeScaleThatFitsTheUsableArea) {
    struct Case {
        int width, height, scale;
    } cases[] = {{1920, 1080, 1}, {1920, 1200, 2}, {2560, 1440, 2}, {3840, 2160, 3},
                 {1366, 768, 1},  {300, 500, 1},   {0, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(engine::fittingScale(kDesign, c.width, c.height), c.scale) << c.width;
}

// An asked scale of 0 means none was asked. The first display then gives scale 2, so x is (2560 -
// 640) / 2 = 960 and y is (1400 - 1136) / 2 = 132. The place at x -600 has only 40 of its 640
// columns on a display, so it is dropped.
TEST(WindowGeometry, AnAskedScaleWinsThenTheRememberedPlaceThenTheFittingScale) {
    const std::vector<WindowGeometry> displays = {{0, 0, 2560, 1400}, {2560, 0, 1920, 1080}};
    const WindowGeometry left{2700, 100, 500, 900};
    struct Case {
        const char* name;
        float asked;
        WindowGeometry remembered;
        WindowGeometry expected;
    } cases[] = {
        {"asked scale, centred on the first display", 1.5f, left, {1040, 274, 480, 852}},
        {"left on the second display", 0, left, left},
        {"never left: the fitting scale, centred", 0, {}, {960, 132, 640, 1136}},
        {"left on a display that is gone", 0, {5000, 100, 640, 1136}, {960, 132, 640, 1136}},
        {"mostly off every display", 0, {-600, 100, 640, 1136}, {960, 132, 640, 1136}},
    };
    for (const auto& c : cases) {
        WindowGeometry got = engine::chooseGeometry(kDesign, c.asked, c.remembered, displays);
        EXPECT_TRUE(same(got, c.expected))
            << c.name << ": " << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
    EXPECT_TRUE(same(engine::chooseGeometry(kDesign, 0, {}, {}), {0, 0, 320, 568})) << "no display known";
}
