/*
 * Checks the badges over the menu bar: index 2 for the book, index 3 for the gacha. The first test
 * sets up caught birds, seen flags and gacha settings, calls refreshBadgeLabel and compares the
 * resulting badges with a table. The other two call setBadgeLabel directly to check where the
 * number sits and when the badge bounces. The settings and bird_data outlive one table case, so
 * each case has to write its starting state before the refresh.
 */
#include <optional>

#include "BarsFixture.h"
#include "engine/gfx/Label.h"
#include "engine/testing/NodeInfo.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/GameLayer.h"

namespace {

// An empty book or gacha means that no badge may exist at all, which is different from a badge
// showing 0.
struct BadgeCase {
    const char* name;
    std::vector<int> caught;
    std::vector<int> seenInBook;
    bool gachaSeen;
    const char* lastGacha;  // "" never turned; today's date: the free turn is used
    std::optional<int> book;
    std::optional<int> gacha;
};

TEST_F(BarsTest, BadgesCountNewBookKindsAndTheGachaAfterTheFirstCatch) {
    // In the second case kinds 2 and 90 are caught but unseen, giving 2. In the third, kind 3
    // gives the book 1, while the new day and the unseen machine add up to 2 for the gacha. With
    // nothing caught the gacha stays without a badge, although its machine is unseen too.
    const BadgeCase cases[] = {
        {"nothing caught", {}, {}, false, "", std::nullopt, std::nullopt},
        {"event bird counts", {1, 2, 90}, {1}, true, "2016-09-06 08:00:00", 2, std::nullopt},
        {"a new day and an unseen machine", {3}, {}, false, "2016-09-05 08:00:00", 1, 2},
        {"everything seen, turn used", {3}, {3}, true, "2016-09-06 08:00:00", std::nullopt, std::nullopt},
    };
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.exec("DELETE FROM bird_data");
        catchKinds(c.caught);
        // Clears the flags of the kinds used in the table first, so that a kind marked seen by an
        // earlier case does not lower this count.
        for (int kind : {1, 2, 3, 90}) settings::vergin_(kind).set(false);
        for (int kind : c.seenInBook) settings::vergin_(kind).set(true);
        settings::isFirstGachaView.set(c.gachaSeen);
        settings::lastGachaDate.set(c.lastGacha);
        settings::isGachaBonus.set(false);
        settings::isGachaRefresh.set(false);
        stage->refreshBadgeLabel();

        auto book = world.driver().info("3802");
        auto gacha = world.driver().info("3803");
        // Fatal checks, because the lines below dereference the optionals whenever the case
        // expects a badge.
        ASSERT_EQ(book.has_value(), c.book.has_value());
        ASSERT_EQ(gacha.has_value(), c.gacha.has_value());
        if (c.book) {
            EXPECT_EQ(book->worldPosition, engine::Vec2(2 * 60 + 55, 110));
            EXPECT_EQ(book->localZ, 1300);
            EXPECT_EQ(book->frame.value_or(""), "badge.png");
            EXPECT_EQ(engine::testing::NodeInfo::of(badgeLabel(2)).text, std::to_string(*c.book));
        }
        if (c.gacha) {
            EXPECT_EQ(gacha->worldPosition, engine::Vec2(3 * 60 + 55, 110));
            EXPECT_EQ(engine::testing::NodeInfo::of(badgeLabel(3)).text, std::to_string(*c.gacha));
        }
        EXPECT_TRUE(settings::isGachaBonus.get() || std::string(c.lastGacha) == "2016-09-06 08:00:00")
            << "the day check runs on every refresh, before the first catch too";
    }
}

TEST_F(BarsTest, TwoDigitCountsSitHalfAPointLeft) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    stage->setBadgeLabel(2, 12);
    stage->setBadgeLabel(3, 9);
    auto twelve = engine::testing::NodeInfo::of(badgeLabel(2));
    auto nine = engine::testing::NodeInfo::of(badgeLabel(3));
    // Each label's position is relative to its own badge, so the two can be compared although the
    // badges lie 60 points apart.
    EXPECT_FLOAT_EQ(twelve.position.x, nine.position.x - 0.5f);
    EXPECT_EQ(twelve.position.y, nine.position.y);
    EXPECT_EQ(dynamic_cast<engine::Label*>(badgeLabel(2))->getTextColor(), engine::Color4B::WHITE);
}

TEST_F(BarsTest, OnlyAChangedCountBouncesAndIsStored) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    // The stored sum is what a new count is compared with: 3 against 3 stays still, 4 against 3
    // bounces and is stored.
    settings::badge_sum(2).store(3);
    stage->setBadgeLabel(2, 3);
    EXPECT_TRUE(world.driver().info("3802")->actionTags.empty()) << "unchanged count";
    stage->delBadgeLabel(2);
    EXPECT_FALSE(world.driver().find("3802"));

    stage->setBadgeLabel(2, 4);
    EXPECT_FALSE(world.driver().info("3802")->actionTags.empty());
    EXPECT_EQ(settings::badge_sum(2).get(), 4);
    // The bounce is near its peak of 1.2 after 0.2 s and back at exactly 1 by 0.6 s.
    world.driver().advance(0.2);
    EXPECT_NEAR(world.driver().info("3802")->scaleX, 1.2f, 0.01f);
    world.driver().advance(0.4);
    EXPECT_FLOAT_EQ(world.driver().info("3802")->scaleX, 1.0f);
}

}  // namespace
