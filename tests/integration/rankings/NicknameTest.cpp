/*
 * Renames the player through the owner panel of the options and checks the outcome in the stored
 * setting, the box's placeholder and the name the server returns in the stage ranking. The ranking
 * needs a recorded catch first, since that gives the player a row. A rename refused under
 * maintenance must leave the old name in both the setting and the server.
 */
#include <gtest/gtest.h>

#include "RankingWorld.h"
#include "engine/ui/EditBox.h"
#include "game/data/SettingsKeys.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/options/OptionLayer.h"

namespace {

class Nickname : public RankingWorld {
protected:
    void openOwnerPanel() {
        map()->addChild(OptionLayer::create(), OptionLayer::kTag, OptionLayer::kTag);
        driver_.frames(1);
        ASSERT_TRUE(driver_.tapNode("996/2050/2062"));
        driver_.frames(2);
    }
    void rename(const std::string& name) {
        auto* box = dynamic_cast<engine::EditBox*>(driver_.find("996/991/200"));
        ASSERT_TRUE(box);
        box->setText("");
        ASSERT_TRUE(driver_.tapNode("996/991/200"));
        ASSERT_TRUE(driver_.type(name));
        ASSERT_TRUE(driver_.tapNode("996/991/2100/300/30011"));
        driver_.advance(0.6);
        // Ends on an error popup or when node 900 is gone, so both a refusal and a success stop
        // the wait before its limit of 10.
        driver_.advanceUntil([&] { return errorUnder("996/991") != 0 || !driver_.find("996/991/900"); }, 10);
    }
    // Takes the name from the first row, which is the player's because no other owner has a catch.
    std::string playersRankingName() {
        driver_.runningScene()->getMainLayer()->removeChildByTag(OptionLayer::kTag);
        MapSeams::instance().openStageRanking(*map(), 1, 1);
        driver_.advance(0.5);
        driver_.advanceUntil([&] { return !driver_.find("10988/900"); }, 10);
        std::string name = text("10988/620");
        map()->removeChildByTag(10988);
        return name;
    }
};

TEST_F(Nickname, TheServerAcceptsTheNewNameAndRefusesDuringMaintenance) {
    ASSERT_TRUE(reachMap());
    ASSERT_TRUE(recordCatch(player(), 1, 1, 40));

    openOwnerPanel();
    rename("ぴよまる");
    driver_.advance(3.1);
    EXPECT_EQ(errorUnder("996/991"), 0);
    EXPECT_EQ(settings::owner.get(), "ぴよまる");
    EXPECT_EQ(dynamic_cast<engine::EditBox*>(driver_.find("996/991/200"))->getPlaceHolder(), "ぴよまる");
    EXPECT_EQ(playersRankingName(), "ぴよまる");

    ASSERT_TRUE(restartServer("maintenance = 1\n"));
    openOwnerPanel();
    rename("ぴよ");
    EXPECT_EQ(errorUnder("996/991"), 102);
    EXPECT_EQ(settings::owner.get(), "ぴよまる");

    ASSERT_TRUE(restartServer());
    EXPECT_EQ(playersRankingName(), "ぴよまる");
}

}  // namespace
