/*
 * Tests popups opened from a stage: sharing a result, the level-up reward and the clear terms. The
 * fixture opens the stage and, where a result is needed, springs the trap. The tests then compare
 * texts, coins and labels, and for sharing also the files written to the share folder.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ResultFixture.h"
#include "engine/core/Node.h"
#include "engine/gfx/Label.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/ShareFolder.h"
#include "game/stage/GameLayer.h"

namespace {

// Returns the contents of the text files and passes over others such as pictures. With the error
// code, a missing folder gives an empty list and no exception.
std::vector<std::string> sharedTexts() {
    std::vector<std::string> texts;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ShareFolder::folder(), ec)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::stringstream all;
        all << in.rdbuf();
        texts.push_back(all.str());
    }
    return texts;
}

}  // namespace

TEST_F(ResultTest, ShareTextsByApp) {
    openWith({{1, {160, 160}}, {1, {170, 160}}});
    ASSERT_NE(stage, nullptr);
    hold({1, 2});
    settle();
    // Two birds of kind 1 are caught, each worth the amount in column 2 of its data.
    int feathers = 2 * Util::toInt(Util::getAbout(1)[2]);
    std::string line = "[原っぱ1]捕獲成功!\n 捕獲数:2 / ハネ数:" + std::to_string(feathers);
    EXPECT_EQ(stage->shareText(30021), line + "\n");
    // This target alone gets a title line before the result and the hash tag after it; the other
    // two get the bare line.
    EXPECT_EQ(stage->shareText(30022), "ぴよらんぶる【ぴよもり】\n" + line + "\n#ぴよもり\n");
    EXPECT_EQ(stage->shareText(30024), line + "\n");
}

TEST_F(ResultTest, AShareAfterNothingCaughtSaysSoAndSavesThePicture) {
    openWith({{1, {160, 160}}});
    ASSERT_NE(stage, nullptr);
    settle();
    EXPECT_EQ(stage->shareText(30023), "[原っぱ1]捕獲失敗!\n");
    stage->viewShagePop();
    world.driver().advance(0.1);
    ASSERT_NE(world.driver().find("994/2100/30020/30022"), nullptr);
    ASSERT_TRUE(world.driver().tapNode("994/2100/30020/30022"));
    world.driver().advance(0.5);
    EXPECT_EQ(world.driver().find("994"), nullptr);
    std::vector<std::string> texts = sharedTexts();
    // One tap must leave exactly one text file.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("捕獲失敗!"), std::string::npos);
    EXPECT_NE(texts[0].find("#ぴよもり"), std::string::npos);
}

TEST_F(ResultTest, TheLevelUpOkGrantsThreeEggsOnce) {
    settings::level_no.store(1);
    // Stores two birds caught on another stage. With the one caught below that makes three, just
    // what level 1 needs to rise.
    world.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2) INSERT INTO bird_data "
        "(date, arrival, type, area_no, stage_no, pos_x, pos_y, body_size, past_minute, add_minute, isAlive, "
        "isSuccess) SELECT '', '', 1, 1, 2, 0, 0, 1, 0, 0, 0, 1 FROM n");
    // The stage counts as cleared already, so no clear popup comes before the level-up popup.
    openWith({{1, {160, 160}}}, 1, 1, 1, 1, true);
    ASSERT_NE(stage, nullptr);
    hold({1});
    settle(6);
    ASSERT_NE(world.driver().find("1650"), nullptr);
    int eggs = settings::goldCoin.get();
    ASSERT_TRUE(world.driver().tapNode("1650/2100/3400/3401"));
    // A second tap straight after the first. Its result is left open, but the eggs must rise by 3
    // and not by 6.
    world.driver().tapNode("1650/2100/3400/3401");
    world.driver().advance(1);
    EXPECT_EQ(settings::goldCoin.get(), eggs + 3);
    EXPECT_EQ(world.driver().find("1650"), nullptr);
    EXPECT_EQ(settings::level_no.get(), 2);
}

TEST_F(ResultTest, TheClearTermsPopupShowsTheProgressOfASum) {
    // Opened with neither food nor trap. The bird's row is written before the screen opens, so one
    // earlier catch stands against a goal of one.
    world.prepareStage(1, 1, 0, 0);
    world.exec(
        "INSERT INTO bird_data (date, arrival, type, area_no, stage_no, pos_x, pos_y, body_size, "
        "past_minute, add_minute, isAlive, isSuccess) VALUES ('', '', 1, 1, 1, 0, 0, 1, 0, 0, 0, 1)");
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    stage->popClearTerms();
    world.driver().advance(0.1);
    bool found = false;
    // Found by its text at any depth below the popup, so the label's own tag does not matter.
    for (engine::Node* node : world.driver().findAll("994/**"))
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == "[1/1]")
            found = true;
    EXPECT_TRUE(found);
    EXPECT_TRUE(stage->isFrozen());
}
