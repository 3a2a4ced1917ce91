// The machine's tutorial chain on the real overlays of both openers: the first visit's page 21 runs on
// through 22 and 23, and the page after 23 is the stage's egg gift but nothing on the map.
#include "MachineWorld.h"
#include "StageFixture.h"
#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/app/OverlayScreens.h"
#include "game/data/SettingsKeys.h"
#include "game/gacha/GachaLayer.h"
#include "game/stage/GameLayer.h"
#include "game/tutorial/TutorialLayer.h"
#include "game/tutorial/TutorialSeams.h"

namespace {

const std::string kPage = "2001/2000";
const std::string kPageText = kPage + "/333";
const std::string kPageButton = kPage + "/3400/3401";

// Taps the tutorial page and waits out the press before the next number is dispatched.
void tapPage(engine::testing::Driver& driver) {
    ASSERT_TRUE(driver.tapNode(kPageButton));
    driver.advance(0.6);
}

// Pages 21, 22 and 23 one after the other, each on a fresh overlay of the opener.
void readFirstVisitPages(engine::testing::Driver& driver) {
    for (const char* text :
         {"これはタマゴガチャだよ", "1日1回は無料で回せるよ", "ダイヤルを指でぐるっと回すと"}) {
        auto shown = driver.info(kPageText);
        ASSERT_TRUE(shown) << text;
        EXPECT_EQ(shown->text.value_or("").rfind(text, 0), 0u) << shown->text.value_or("");
        tapPage(driver);
    }
}

class GachaTutorialOnMap : public MachineWorld {
protected:
    GachaTutorialOnMap() { installTutorialSeams(); }
};

TEST_F(GachaTutorialOnMap, TheFirstVisitsPagesEndAfter23WithoutAGift) {
    settings::goldCoin.store(2);
    ASSERT_TRUE(openGacha());
    readFirstVisitPages(driver());
    EXPECT_FALSE(driver().find("2001")) << "after 23 the map shows nothing";
    EXPECT_EQ(settings::goldCoin.get(), 2);
    EXPECT_TRUE(gacha()) << "the machine stays open";
}

class GachaTutorialOnStage : public StageTest {};

TEST_F(GachaTutorialOnStage, TheFirstVisitsPagesLeadToThreeEggsOnTheStage) {
    installOverlayScreens();
    settings::goldCoin.store(2);
    world.prepareStage(1, 1, 0);
    GameLayer* stage = world.open(1, 1);
    ASSERT_TRUE(stage);
    auto& driver = world.driver();
    ASSERT_TRUE(driver.tapNode("801/908"));
    driver.advance(0.6);
    ASSERT_TRUE(dynamic_cast<GachaLayer*>(driver.find("997")));
    readFirstVisitPages(driver);
    auto gift = driver.info(kPage + "/" + std::to_string(TutorialLayer::kNameTag));
    ASSERT_TRUE(gift) << "the egg gift follows page 23 on the stage";
    EXPECT_EQ(gift->text.value_or(""), "タマゴ");
    EXPECT_EQ(settings::goldCoin.get(), 5);
    tapPage(driver);
    EXPECT_FALSE(driver.find("2001")) << "the gift's OK ends the chain";
    driver.advance(1);
    EXPECT_EQ(driver.info("11001")->text.value_or(""), "5") << "the stage's counter rolled to the gift";
    engine::SettingsStore::instance().close();
    engine::SettingsStore::instance().open(world.path() + GameSession::kSettingsFile);
    EXPECT_EQ(settings::goldCoin.get(), 5) << "stored";
    EXPECT_TRUE(settings::isFirstGachaView.get());
}

}  // namespace
