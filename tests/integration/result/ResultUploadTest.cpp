#include <gtest/gtest.h>

#include "GameFixture.h"
#include "RealServer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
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

    // Opens 1-1 with food and trap 1 laid and settles a catch of nothing.
    GameLayer* catchNothing() {
        settings::isTreeFailView.set(true);
        settings::area_no.set(1);
        settings::stage_no.set(1);
        settings::flush();
        Util::updateStageData(1, 1, 1, 1);
        Util::updateStageData(1, 1, 1, 2);
        driver_.runScene(GameLayer::createScene());
        driver_.advance(0.5);
        auto* stage = dynamic_cast<GameLayer*>(driver_.runningScene()->getMainLayer());
        if (!stage) return nullptr;
        stage->setTrapSprung(true);
        stage->trapResultView();
        driver_.advanceUntil(
            [&] {
                return stage->resultsSettled() == 1 && !driver_.find("1999") &&
                       driver_.find("1290/2100/2050");
            },
            20);
        return stage;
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
