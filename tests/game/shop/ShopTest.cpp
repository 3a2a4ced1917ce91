/*
 * Drives the shop through taps on node paths and compares the coins, the counters and the sounds
 * before and after the host reports a purchase. A test opens the map or the stage, opens the shop
 * on it, taps a product and then answers the host's dialog with kBuy or kCancel. Coins change on
 * the report while the counter on screen follows later, so the time advanced between steps
 * matters. Restarting afterwards shows what had reached the settings file.
 */
#include <cstdlib>

#include "ShopWorld.h"
#include "engine/core/Scene.h"
#include "engine/testing/NodeInfo.h"
#include "game/data/SettingsKeys.h"
#include "game/shop/KakinLayer.h"
#include "game/ui/CounterBar.h"
#include "game/ui/MyErrorLayer.h"

namespace {

using Shop = ShopWorld;

std::string item(int tag) {
    return "987/2100/50/" + std::to_string(tag);
}

std::string priceOn(const engine::Node* button) {
    if (!button) return "<none>";
    for (const engine::Node* child : button->getChildren())
        if (auto text = engine::testing::NodeInfo::of(child).text) return *text;
    return "";
}

struct Bought {
    int tag;
    const char* price;
    int eggs;
    int feathers;
};
// Each row has a nonzero amount in one currency only; feathers above 0 selects the feathers page,
// and the zero checks that the other balance stays put.
const Bought kProducts[] = {
    {60, "¥480", 5, 0},   {61, "¥840", 10, 0},   {62, "¥2300", 30, 0},   {63, "¥4200", 60, 0},
    {64, "¥120", 0, 200}, {65, "¥480", 0, 1000}, {66, "¥2000", 0, 5000}, {67, "¥5000", 0, 14000},
};

TEST_F(Shop, EveryProductCreditsItsOneCurrencyOnTheScreenThatOpenedTheShop) {
    for (bool onMap : {true, false}) {
        for (const Bought& p : kProducts) {
            SCOPED_TRACE(std::string(onMap ? "map " : "stage ") + std::to_string(p.tag));
            settings::silverCoin.set(1000);
            settings::goldCoin.set(20);
            settings::flush();
            if (onMap) {
                openMap();
            } else {
                openStage();
            }
            bool feathers = p.feathers > 0;
            ASSERT_TRUE(openShop(feathers));
            EXPECT_EQ(world.driver().info("987")->localZ, 1987);
            EXPECT_EQ(world.driver().info("987")->opacity, 80);
            EXPECT_EQ(text("987/2100/*"), feathers ? "ハネを購入" : "タマゴを購入");
            EXPECT_EQ(priceOn(world.driver().find(item(p.tag))), p.price) << "the label sits on the button";
            ASSERT_TRUE(world.driver().find(item(p.tag)));
            // The picture is taken only when the variable is set, and for one case, product 64 on
            // the map.
            if (const char* dir = std::getenv("BIRDS_KEEP_SHOTS"); dir && p.tag == 64 && onMap)
                world.driver().screenshot(std::string(dir) + "/shop.png");
            world.driver().clearSounds();
            ASSERT_TRUE(world.driver().tapNode(item(p.tag)));
            world.driver().frames(1);
            EXPECT_EQ(settings::silverCoin.get(), 1000) << "nothing before the host's report";
            ASSERT_TRUE(world.driver().tapNode(kBuy));
            // Half a second is enough for the report but ends before the counter's roll at 0.8 s,
            // so the coins are new while the number shown is still old.
            world.driver().advance(0.5);
            EXPECT_EQ(settings::silverCoin.get(), 1000 + p.feathers);
            EXPECT_EQ(settings::goldCoin.get(), 20 + p.eggs);
            int number = feathers ? CounterBar::kFeatherNumberTag : CounterBar::kEggNumberTag;
            std::string before = std::to_string(feathers ? 1000 : 20);
            EXPECT_EQ(text(std::to_string(number)), before) << "the roll starts 0.8 s after the report";
            world.driver().advance(2);
            EXPECT_EQ(text(std::to_string(number)),
                      std::to_string(feathers ? 1000 + p.feathers : 20 + p.eggs));
            EXPECT_EQ(effects("button32.mp3"), 5);
            EXPECT_TRUE(shop()) << "the shop stays open";
            // The test flushes nothing here first, so the reread values show that the credit
            // itself was written to the file.
            restart();
            EXPECT_EQ(settings::silverCoin.get(), 1000 + p.feathers) << "stored before the report returned";
            EXPECT_EQ(settings::goldCoin.get(), 20 + p.eggs);
        }
    }
}

TEST_F(Shop, TwoPurchasesCreditTwiceAndCancelOrCloseChangeNothing) {
    settings::goldCoin.store(3);
    openStage();
    ASSERT_TRUE(openShop(false));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(world.driver().tapNode(item(61)));
        world.driver().frames(1);
        ASSERT_TRUE(world.driver().tapNode(kBuy));
        world.driver().advance(0.5);
    }
    // 3 at the start plus twice the 10 eggs of product 61.
    EXPECT_EQ(settings::goldCoin.get(), 23);
    ASSERT_TRUE(world.driver().tapNode(item(60)));
    world.driver().frames(1);
    ASSERT_TRUE(world.driver().tapNode(kCancel));
    world.driver().advance(0.5);
    EXPECT_EQ(settings::goldCoin.get(), 23);
    ASSERT_TRUE(world.driver().tapNode("987/2100/3500/3501"));
    EXPECT_TRUE(shop()) << "closes 0.45 s after the press";
    world.driver().advance(0.5);
    EXPECT_FALSE(shop());
    restart();
    EXPECT_EQ(settings::goldCoin.get(), 23);
    EXPECT_EQ(settings::silverCoin.get(), 0);
}

TEST_F(Shop, APurchaseConfirmedAfterTheShopClosedIsCreditedAtTheNextOpeningOnTheOtherScreen) {
    openMap();
    ASSERT_TRUE(openShop(true));
    ASSERT_TRUE(world.driver().tapNode(item(64)));
    world.driver().frames(1);
    // The layer is taken away without its close button while the host's dialog is still waiting
    // for an answer.
    world.driver().runningScene()->getMainLayer()->removeChildByTag(987);
    ASSERT_TRUE(world.driver().tapNode(kBuy));
    world.driver().advance(0.5);
    EXPECT_EQ(settings::silverCoin.get(), 0) << "no shop, no credit yet";
    openStage();
    // The eggs page opens although feathers were bought: the pending credit does not depend on the
    // page.
    ASSERT_TRUE(openShop(false));
    world.driver().advance(0.5);
    EXPECT_EQ(settings::silverCoin.get(), 200);
    world.driver().advance(2);
    EXPECT_EQ(text(std::to_string(CounterBar::kFeatherNumberTag)), "200") << "the stage's counter rolls";
}

TEST_F(Shop, AReportOfAnUnknownProductShowsError103AndCreditsNothing) {
    openStage();
    KakinLayer* layer = openShop(false);
    ASSERT_TRUE(layer);
    layer->onSuccess(9);
    auto error = world.driver().info("987/996");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localZ, 996);
    EXPECT_TRUE(dynamic_cast<MyErrorLayer*>(world.driver().find("987/996")));
    EXPECT_EQ(settings::goldCoin.get(), 0);
    EXPECT_EQ(settings::silverCoin.get(), 0);
}

}  // namespace
