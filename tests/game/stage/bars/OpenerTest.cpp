/*
 * Checks that an overlay can work with either screen through OverlayOpener alone. The shared
 * helper adds a layer to the opener's screen and pays 30 through pointChange; the stage and the
 * map each run it. The map test then adds a first catch and refreshes the badges through the same
 * interface.
 */
#include "BarsFixture.h"
#include "MapWorld.h"
#include "engine/core/LayerColor.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/stage/GameLayer.h"
#include "game/ui/OverlayOpener.h"

namespace {

// What an overlay does with its opener: it sits on the opener's screen and pays through it.
void payThroughOpener(OverlayOpener& opener, engine::testing::Driver& driver) {
    auto* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    opener.screen().addChild(overlay, 999, 999);
    // pointChange takes new totals, not differences. Callers set the feathers to 0 first, which is
    // why the label must end on 30.
    opener.pointChange(settings::silverCoin.get() + 30, settings::goldCoin.get(), true, 0);
    driver.advance(1);
    EXPECT_EQ(driver.info("11000")->text.value_or(""), "30");
    EXPECT_EQ(overlay->getParent(), &opener.screen());
    EXPECT_NE(opener.counterBar(), nullptr);
}

TEST_F(BarsTest, AStageOverlayPaysThroughTheStage) {
    settings::silverCoin.store(0);
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    OverlayOpener& opener = *stage;
    EXPECT_FALSE(opener.isMapScreen());
    payThroughOpener(opener, world.driver());
}

using MapOpener = MapWorld;

TEST_F(MapOpener, AMapOverlayPaysThroughTheMapAndRefreshesItsBadges) {
    settings::silverCoin.store(0);
    open();
    ASSERT_NE(map(), nullptr);
    OverlayOpener& opener = *map();
    EXPECT_TRUE(opener.isMapScreen());
    payThroughOpener(opener, driver());
    // The badge must be absent beforehand, or its presence after the catch would prove nothing.
    EXPECT_FALSE(driver().find("3803"));
    Util::regData(kStart, 1, 1, 1, 100, 200, 1);
    Util::delBird(number("SELECT max(no) FROM bird_data"), 1);
    settings::isFirstGachaView.store(false);
    opener.refreshBadgeLabel();
    EXPECT_TRUE(driver().find("3803")) << "the first catch wakes the gacha badge";
}

}  // namespace
