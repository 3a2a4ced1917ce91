#include <gtest/gtest.h>

#include <filesystem>

#include "GameFixture.h"
#include "RealServer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/ui/MyErrorLayer.h"

// A player registered through the start-up catches on stage 1-1; the records go to the real server.
class ResultUpload : public GameFixture {
protected:
    static constexpr const char* kConfig = "rate_limit_per_second = 0\nevent_policy = off\n";

    ResultUpload() : server_(root_) {
        EXPECT_TRUE(server_.start(kConfig));
        useServer(server_.url());
    }

    bool reachMap() {
        launch();
        agreeToTerms();
        enterNickname("とりのすけ");
        driver_.advanceUntil([&] { return driver_.mainLayerType() == "MapLayer" || shownError(); }, 180);
        return driver_.mainLayerType() == "MapLayer" && !shownError();
    }

    // Opens 1-1 as it stands, the first play over and the lesson of the third failure already seen.
    GameLayer* visit() {
        settings::step_no.set(14);
        settings::isTreeFailView.set(true);
        settings::area_no.set(1);
        settings::stage_no.set(1);
        settings::flush();
        driver_.runScene(GameLayer::createScene());
        driver_.advance(0.5);
        return dynamic_cast<GameLayer*>(driver_.runningScene()->getMainLayer());
    }

    // Opens 1-1 with food and trap 1 laid and settles a catch of nothing.
    GameLayer* catchNothing() {
        Util::updateStageData(1, 1, 1, 1);
        Util::updateStageData(1, 1, 1, 2);
        GameLayer* stage = visit();
        return stage && settle(stage) ? stage : nullptr;
    }

    // Springs whatever stands and waits for the upload's end and the move-on popup.
    bool settle(GameLayer* stage) {
        stage->setTrapSprung(true);
        stage->trapResultView();
        return driver_.advanceUntil(
            [&] {
                return stage->resultsSettled() == 1 && !driver_.find("1999") &&
                       driver_.find("1290/2100/2050");
            },
            20);
    }

    // Taps the tutorial overlay's page or notice button and lets it act.
    void tapTutorial() {
        ASSERT_TRUE(driver_.tapNode("2001/2000/3400/3401"));
        driver_.advance(0.6);
    }

    std::string tutorialText() {
        auto shown = driver_.info("2001/2000/333");
        return shown && shown->text ? *shown->text : "";
    }

    bool errorShown() {
        for (engine::Node* child : driver_.runningScene()->getMainLayer()->getChildren())
            if (dynamic_cast<MyErrorLayer*>(child)) return true;
        return false;
    }

    RealServer server_;
};

TEST_F(ResultUpload, TheAnsweredCountIsStoredAndTheLoadingLayerCloses) {
    ASSERT_TRUE(reachMap());
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        GameLayer* stage = catchNothing();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(driver_.find("1999"), nullptr);
        EXPECT_NE(driver_.find("1290/2100/2050"), nullptr);
        EXPECT_FALSE(errorShown());
        EXPECT_EQ(settings::fail_(1, 1).get(), n);
    }
}

TEST_F(ResultUpload, TheLoadingLayerClosesWithTheServerStoppedAndNoPopupShows) {
    ASSERT_TRUE(reachMap());
    server_.stop();
    GameLayer* stage = catchNothing();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(driver_.find("1999"), nullptr);
    EXPECT_NE(driver_.find("1290/2100/2050"), nullptr);
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(settings::fail_(1, 1).get(), 0);
}

TEST_F(ResultUpload, ARefusalStoresNothingAndTheLoadingLayerCloses) {
    ASSERT_TRUE(reachMap());
    // A server that has never seen this owner answers "-9999".
    std::filesystem::create_directories(root_ + "stranger/");
    RealServer stranger(root_ + "stranger/");
    ASSERT_TRUE(stranger.start(kConfig));
    useServer(stranger.url());
    settings::fail_(1, 1).store(2);
    GameLayer* stage = catchNothing();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(driver_.find("1999"), nullptr);
    EXPECT_NE(driver_.find("1290/2100/2050"), nullptr);
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(settings::fail_(1, 1).get(), 2);
}

TEST_F(ResultUpload, ThreeFailuresLendATrapOnTheNextVisitAFourthNothingAndACatchResets) {
    ASSERT_TRUE(reachMap());
    for (int n = 1; n <= 3; ++n) ASSERT_NE(catchNothing(), nullptr) << n;
    ASSERT_EQ(settings::fail_(1, 1).get(), 3);

    GameLayer* stage = visit();
    ASSERT_NE(stage, nullptr);
    std::string page32 = Util::getTutorialText(32);
    Util::strReplace(page32, "/", "\n");
    EXPECT_EQ(tutorialText(), page32);
    tapTutorial();
    // The lent-trap notice names the trap, without food.
    EXPECT_NE(driver_.find("2001/2000"), nullptr);
    EXPECT_TRUE(stage->isHelpTrapPending());
    EXPECT_EQ(stage->trapNo(), 1);
    EXPECT_EQ(stage->foodNo(), 0);
    tapTutorial();
    EXPECT_EQ(driver_.find("2001"), nullptr);
    EXPECT_FALSE(stage->isHelpTrapPending());
    EXPECT_EQ(sql("SELECT trap_no || ',' || food_no FROM stage_data WHERE area_no = 1 AND stage_no = 1"),
              "1,0");

    // The lent trap catches nothing too: the fourth failure lends nothing on the next visit.
    ASSERT_TRUE(settle(stage));
    EXPECT_EQ(settings::fail_(1, 1).get(), 4);
    stage = visit();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(driver_.find("2001"), nullptr);
    EXPECT_FALSE(stage->isHelpTrapPending());
    EXPECT_EQ(stage->trapNo(), 0);

    // A catch ends the run.
    Util::regData(Util::nowDateStr(), 1, 1, 1, 160, 190, 1);
    Util::updateStageData(1, 1, 1, 1);
    Util::updateStageData(1, 1, 1, 2);
    stage = visit();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->bird(1), nullptr);
    stage->bird(1)->held = true;
    ASSERT_TRUE(settle(stage));
    EXPECT_EQ(stage->lastCaught(), 1);
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(settings::fail_(1, 1).get(), 0);
}
