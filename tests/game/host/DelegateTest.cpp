/*
 * Checks which delegate receives purchase and interstitial reports, and when. A delegate has to be
 * a live node: plain objects are refused, and removing or clearing one ends its calls. Reports
 * raised by the dialog, by an interstitial request or on another thread wait for a later frame,
 * and a purchase nobody has received goes to the next screen that registers.
 */
#include <thread>

#include "HostFixture.h"
#include "engine/core/Scene.h"
#include "game/host/AppPlatform.h"
#include "game/host/HostBridge.h"
#include "game/host/HostCommands.h"
#include "game/host/PurchaseDialog.h"

namespace {

// A delegate that is no node: the host cannot tell when it dies, so it is refused.
struct PlainDelegate : InappPurchaseDelegate {
    int successes = 0;
    void onSuccess(int) override { ++successes; }
};

// Counts its calls outside itself, so the count can be read after the node is gone.
int callsAfterRemoval = 0;
// Overrides each callback without calling the base class, so one late call of whatever kind shows
// in the counter.
struct GoneScreen : ShopScreen {
    void onSuccess(int) override { ++callsAfterRemoval; }
    void onCancel() override { ++callsAfterRemoval; }
    void dissmissInterstitial() override { ++callsAfterRemoval; }
};

}  // namespace

TEST_F(HostTest, RemovedScreenIsNeverCalledBack) {
    ShopScreen* shop = runShop();
    auto* layer = engine::makeAutoreleased<GoneScreen>();
    shop->addChild(layer);
    AppPlatform::setDelegate(layer);
    AppPlatform::setInterstitialDelegate(layer);
    // Shows that the layer was accepted at first, so the null pointers after its removal come from
    // the removal.
    ASSERT_EQ(AppPlatform::purchaseDelegate(), layer);

    AppPlatform::buyPoint(1);
    driver_.frames(1);
    auto buy = driver_.info("9100/650/1");
    ASSERT_TRUE(buy);
    // The tap is made by hand because no frame may run after the touch is lifted. The purchase is
    // then confirmed while its report is still waiting, which is the moment the layer has to
    // disappear.
    engine::Vec2 at(buy->worldBoundingBox.getMidX(), buy->worldBoundingBox.getMidY());
    driver_.touchDown(at);
    driver_.frames(1);
    driver_.touchUp(at);
    HostCommands::send("", HostCommands::kShowInterstitial);
    // The screen goes before the reports arrive in the next frame.
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(AppPlatform::purchaseDelegate(), nullptr);
    EXPECT_EQ(AppPlatform::interstitialDelegate(), nullptr);
    driver_.advance(1);
    EXPECT_EQ(callsAfterRemoval, 0);

    // The next screen that registers gets the purchase that is still waiting.
    AppPlatform::setDelegate(shop);
    AppPlatform::setInterstitialDelegate(shop);
    driver_.frames(1);
    EXPECT_EQ(shop->successes, std::vector<int>{1});
    HostCommands::send("", HostCommands::kShowInterstitial);
    EXPECT_EQ(shop->dismissals, 0) << "the dismissal comes in the next frame, not inside the request";
    driver_.frames(1);
    EXPECT_EQ(shop->dismissals, 1);
}

TEST_F(HostTest, DelegateThatIsNoNodeOrClearedGetsNothing) {
    PlainDelegate plain;
    AppPlatform::setDelegate(&plain);
    EXPECT_EQ(AppPlatform::purchaseDelegate(), nullptr);
    HostBridge::onSuccess("egg_5");
    EXPECT_EQ(plain.successes, 0);

    ShopScreen* shop = runShop();
    AppPlatform::setDelegate(shop);
    // The shop stays in the running scene, so it is the clearing alone that stops the reports.
    AppPlatform::setDelegate(nullptr);
    HostBridge::onSuccess("egg_5");
    HostBridge::onCancel();
    EXPECT_TRUE(shop->successes.empty());
    EXPECT_EQ(shop->cancels, 0);
}

TEST_F(HostTest, ReportsFromAnotherThreadArriveOnTheMainThread) {
    // Notes the calling thread before the base class credits the coins, so the test can compare it
    // with its own thread.
    struct ThreadShop : ShopScreen {
        std::thread::id calledOn;
        void onSuccess(int product) override {
            calledOn = std::this_thread::get_id();
            ShopScreen::onSuccess(product);
        }
    };
    auto* scene = engine::Scene::create();
    auto* shop = engine::makeAutoreleased<ThreadShop>();
    scene->addChild(shop);
    driver_.runScene(scene);
    AppPlatform::setDelegate(shop);
    // The join makes sure the report has been queued before the check below, so an empty list
    // means it is waiting and not that the thread was slow. The product feather_200 is number 5.
    std::thread([] { HostBridge::post([] { HostBridge::onSuccess("feather_200"); }); }).join();
    EXPECT_TRUE(shop->successes.empty()) << "nothing runs on the reporting thread";
    driver_.frames(1);
    EXPECT_EQ(shop->successes, std::vector<int>{5});
    EXPECT_EQ(shop->calledOn, std::this_thread::get_id());
}
