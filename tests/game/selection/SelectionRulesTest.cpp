#include <gtest/gtest.h>

#include "game/data/ItemUnits.h"
#include "game/selection/SelectionRules.h"

using namespace selection;

TEST(SelectionRules, TrapPagesGrowWithTheOpenedAreasAndNeverPassTheList) {
    struct Case {
        int kinds, clearArea, pages, lastEntries;
    } cases[] = {
        {20, 1, 2, 6}, {20, 2, 2, 6}, {20, 3, 3, 2},
        {20, 4, 4, 2}, {20, 5, 4, 2}, {18, 4, 3, 4},  // more areas open than pages: the third page holds 4
        {18, 5, 3, 6}, {8, 1, 2, 2},                  // a short list: no position beyond it
        {5, 3, 1, 5},  {0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        const int pages = trapPageCount(c.kinds, c.clearArea);
        EXPECT_EQ(pages, c.pages) << c.kinds << " kinds, area " << c.clearArea;
        EXPECT_EQ(trapPageEntries(pages, pages, c.kinds, c.clearArea), c.lastEntries)
            << c.kinds << " kinds, area " << c.clearArea;
        EXPECT_LE((pages - 1) * kPageSize + trapPageEntries(pages, pages, c.kinds, c.clearArea), c.kinds);
    }
    EXPECT_EQ(pageCount(9), 2);
    EXPECT_EQ(foodPageEntries(2, 9), 3);
}

TEST(SelectionRules, CountsShowWhatAChoiceWouldMove) {
    // no, item_type, item_no, area_no, stage_no, add_minute_sum, isSpecial
    const IntRows traps = {
        {1, 1, 1, 1, 1, 0, 0}, {2, 1, 2, 0, 0, 0, 0}, {3, 1, 2, 0, 0, 0, 0}, {4, 1, 3, 2, 1, 0, 0}};
    struct Case {
        int chosen, current, trap1, trap2, trap3;
    } cases[] = {
        {0, 1, 0, 2, 0},  // nothing chosen: the stock as it is
        {2, 1, 1, 1, 0},  // another chosen: the current one would go back, one of the chosen is used
        {1, 1, 0, 2, 0},  // the current one chosen again: nothing moves
    };
    for (const auto& c : cases) {
        UnitCounts counts = countUnits(traps, 1, 1, c.chosen, true);
        EXPECT_EQ(counts.current, c.current);
        EXPECT_EQ(counts.of(1), c.trap1) << "chosen " << c.chosen;
        EXPECT_EQ(counts.of(2), c.trap2) << "chosen " << c.chosen;
        EXPECT_EQ(counts.of(3), c.trap3) << "placed elsewhere, not in stock";
    }
    // Food never goes back to stock.
    const IntRows food = {{1, 2, 1, 1, 1, 0, 0}, {2, 2, 3, 0, 0, 0, 0}};
    UnitCounts counts = countUnits(food, 1, 1, 3, false);
    EXPECT_EQ(counts.of(1), 0);
    EXPECT_EQ(counts.of(3), 0);
    EXPECT_EQ(item_units::placedUnits(traps), 2);
    EXPECT_TRUE(item_units::inStock(traps, 2));
    EXPECT_FALSE(item_units::inStock(traps, 3));
}

TEST(SelectionRules, ObstaclesForbidTheirGroupsUntilRemoved) {
    struct Case {
        TextRow about;
        IntRow removed;
        std::vector<int> blocked;
    } cases[] = {
        {{"1", "1 2 3 4", "1", "60", "175"}, {}, {1, 2, 3, 4}},  // one obstacle takes the whole text
        {{"3", "1 2 3 4/7 8 9", "1 2", "60 260", "180 200"}, {}, {1, 2, 3, 4, 7, 8, 9}},
        {{"3", "1 2 3 4/7 8 9", "1 2", "60 260", "180 200"}, {1}, {7, 8, 9}},
        {{"4", "5 6/1 2", "1 2 1", "50 265 90", "170 185 240"}, {}, {5, 6, 1, 2}},  // no third group
        {{"5", "1 2", "", "", ""}, {}, {}},                                         // no obstacles at all
        {{}, {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(blockedTraps(c.about, c.removed), c.blocked);
}

TEST(SelectionRules, DecideNeedsAChangeAndBothATrapAndAFood) {
    struct Case {
        int chosenFood, currentFood, chosenTrap, currentTrap;
        bool afterFood, afterTrap, anything;
    } cases[] = {
        {1, 0, 0, 0, false, false, true},  // no trap at all: grey whatever food
        {1, 0, 2, 0, true, true, true},   {1, 1, 0, 3, false, true, false},  // the same food again
        {2, 1, 0, 3, true, true, true},    // a food change beside a (borrowed) trap
        {0, 1, 2, 2, true, false, false},  // chosen = current trap
        {0, 1, 2, 3, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decideAfterFood(c.chosenFood, c.currentFood, c.chosenTrap, c.currentTrap), c.afterFood);
        EXPECT_EQ(decideAfterTrap(c.chosenTrap, c.currentTrap, c.chosenFood, c.currentFood), c.afterTrap);
        EXPECT_EQ(anythingChosen(c.chosenFood, c.currentFood, c.chosenTrap, c.currentTrap), c.anything);
    }
    EXPECT_EQ(placementLimit({{1, 3, 1, 1}, {2, 5, 2, 1}}), 2);
    EXPECT_EQ(placementLimit({}), 1);
}
