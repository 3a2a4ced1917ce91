/*
 * Checks the stored spelling of numbered settings keys and the reading of values, first before
 * anything is written and again after the store has been closed and reopened on the same file.
 */
#include <gtest/gtest.h>

#include "engine/svc/SettingsStore.h"
#include "game/data/SettingsKeys.h"
#include "tests/support/GameDataFolder.h"

namespace {

TEST(SettingsKeys, FamiliesWriteTheirNumbersIntoTheStoredSpelling) {
    EXPECT_EQ(settings::cACtion(1, 3).key(), "cACtion1_3");
    EXPECT_EQ(settings::fail_(2, 10).key(), "fail_2_10");
    EXPECT_EQ(settings::kama_(6, 1).key(), "kama_6_1");
    // area_star_level and badge_sum carry the number inside the stored name, so the spelling
    // cannot be had by appending digits to the function's name.
    EXPECT_EQ(settings::area_star_level(4).key(), "area4_star_level");
    EXPECT_EQ(settings::badge_sum(2).key(), "badge_2_sum");
    EXPECT_EQ(settings::isViewStep_(45).key(), "isViewStep_45");
    EXPECT_EQ(settings::vergin_(-1).key(), "vergin_-1");
}

TEST(SettingsKeys, UnwrittenKeysReadEmptyAndStoredOnesSurviveAReopen) {
    GameDataFolder folder{GameDataFolder::Empty{}};
    EXPECT_EQ(settings::ownerNo.get(), 0);
    EXPECT_FALSE(settings::isSound.get());
    EXPECT_EQ(settings::owner.get(), "");
    EXPECT_FALSE(settings::cACtion(1, 3).get());

    settings::silverCoin.set(2000);
    settings::owner.set("ぴよ");
    settings::cACtion(1, 3).set(true);
    settings::isPush.store(true);
    // Reopening the file makes the reads below depend on what was really stored, for set() and
    // store() alike.
    engine::SettingsStore::instance().close();
    ASSERT_TRUE(engine::SettingsStore::instance().open(folder.settingsFile()));
    EXPECT_EQ(settings::silverCoin.get(), 2000);
    EXPECT_EQ(settings::owner.get(), "ぴよ");
    EXPECT_TRUE(settings::cACtion(1, 3).get());
    EXPECT_TRUE(settings::isPush.get());
}

}  // namespace
