/*
 * Follows sandbox purchases from the request to the credited coins, with the ledger as the record
 * of how far each one got. buyPoint enters a purchase as Pending and asks in dialog 9100; a yes
 * makes it Delivered until a delegate's onSuccess has run, then Consumed, and a no or a vanished
 * dialog makes it Cancelled. A Pending or Delivered entry blocks further purchases. The ledger
 * outlives a restart, which is how a delivered purchase still reaches a later screen.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HostFixture.h"
#include "engine/core/Scene.h"
#include "engine/svc/RawFile.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"
#include "game/host/PurchaseDialog.h"
#include "game/host/PurchaseLedger.h"
#include "game/host/SandboxStore.h"

namespace {

const std::string kBuy = "9100/650/1";
const std::string kCancel = "9100/650/2";

// Reads the live ledger at each call and keeps its order, so one comparison checks both the number
// of purchases and their states.
std::vector<PurchaseLedger::State> states() {
    std::vector<PurchaseLedger::State> out;
    for (const auto& e : SandboxStore::instance().ledger().entries()) out.push_back(e.state);
    return out;
}

using S = PurchaseLedger::State;

}  // namespace

TEST_F(HostTest, ConfirmedPurchaseIsCreditedOnceAndConsumed) {
    ShopScreen* shop = runShop();
    AppPlatform::setDelegate(shop);
    settings::silverCoin.store(2000);
    AppPlatform::buyPoint(5);
    driver_.frames(1);
    ASSERT_NE(driver_.find("9100"), nullptr) << "the player is asked to confirm";
    EXPECT_TRUE(shop->successes.empty()) << "nothing is credited before the answer";
    EXPECT_EQ(states(), std::vector<S>{S::Pending});
    ASSERT_TRUE(driver_.tapNode(kBuy));
    driver_.advance(1);
    EXPECT_EQ(driver_.find("9100"), nullptr);
    EXPECT_EQ(shop->successes, std::vector<int>{5});
    EXPECT_EQ(settings::silverCoin.get(), 2200);
    EXPECT_EQ(states(), std::vector<S>{S::Consumed});

    // The host starts again from the files in the folder, so a consumed entry must have been saved
    // as such, or the 200 feathers would be added twice.
    restart();
    ShopScreen* again = runShop();
    AppPlatform::setDelegate(again);
    driver_.advance(1);
    EXPECT_TRUE(again->successes.empty()) << "a consumed purchase is never delivered again";
    EXPECT_EQ(settings::silverCoin.get(), 2200);
}

TEST_F(HostTest, DeclinedOrRefusedPurchasesReachOnCancelAndCreditNothing) {
    ShopScreen* shop = runShop();
    AppPlatform::setDelegate(shop);
    AppPlatform::buyPoint(1);
    driver_.frames(1);
    // The refusal comes back as a cancel and adds no ledger entry: the states below still hold one
    // purchase, the first.
    AppPlatform::buyPoint(2);
    driver_.frames(1);
    EXPECT_EQ(shop->cancels, 1) << "a second purchase while one is open is refused";
    ASSERT_TRUE(driver_.tapNode(kCancel));
    driver_.advance(1);
    EXPECT_EQ(shop->cancels, 2);
    EXPECT_TRUE(shop->successes.empty());
    EXPECT_EQ(settings::goldCoin.get(), 0);
    EXPECT_EQ(states(), std::vector<S>{S::Cancelled});

    for (int product : {0, 9, -1}) AppPlatform::buyPoint(product);
    driver_.frames(1);
    EXPECT_EQ(driver_.find("9100"), nullptr) << "unknown products do nothing";
    EXPECT_EQ(states().size(), 1u);

    AppPlatform::buyPoint(1);
    driver_.frames(1);
    ASSERT_TRUE(driver_.tapNode(kBuy)) << "after a cancel the next purchase may start";
    driver_.advance(1);
    EXPECT_EQ(settings::goldCoin.get(), 5);
}

// The dialog can go with its scene without an answer. The purchase must then count as cancelled,
// since a Pending entry left behind would block the next one.
TEST_F(HostTest, LeavingTheSceneWhileAskingCancelsThePurchase) {
    ShopScreen* shop = runShop();
    AppPlatform::setDelegate(shop);
    AppPlatform::buyPoint(3);
    driver_.frames(1);
    restart();  // the scene goes with its dialog, as when the screen changes
    ShopScreen* next = runShop();
    AppPlatform::setDelegate(next);
    driver_.advance(1);
    EXPECT_TRUE(next->successes.empty());
    EXPECT_EQ(states(), std::vector<S>{S::Cancelled});

    // Same without a restart: only the scene is replaced.
    AppPlatform::buyPoint(3);
    driver_.frames(1);
    ShopScreen* third = runShop();
    AppPlatform::setDelegate(third);
    driver_.advance(1);
    // The screen that asked is gone, so the cancel reaches the one registered after the change.
    EXPECT_EQ(third->cancels, 1);
    EXPECT_EQ(states(), (std::vector<S>{S::Cancelled, S::Cancelled}));
}

TEST_F(HostTest, PurchaseWithoutDelegateWaitsForTheNextDelegate) {
    ShopScreen* shop = runShop();
    AppPlatform::setDelegate(shop);
    AppPlatform::buyPoint(4);
    driver_.frames(1);
    // Clears the delegate while the dialog is still open, so the confirmed purchase has nobody to
    // go to and stays Delivered.
    AppPlatform::setDelegate(nullptr);
    ASSERT_TRUE(driver_.tapNode(kBuy));
    driver_.advance(1);
    EXPECT_TRUE(shop->successes.empty());
    EXPECT_EQ(states(), std::vector<S>{S::Delivered});
    AppPlatform::buyPoint(1);
    driver_.frames(1);
    EXPECT_EQ(driver_.find("9100"), nullptr) << "a delivered purchase still counts as open";

    AppPlatform::setDelegate(shop);
    EXPECT_TRUE(shop->successes.empty()) << "never inside setDelegate itself";
    driver_.frames(1);
    EXPECT_EQ(shop->successes, std::vector<int>{4});
    // Product 4 is the pack of 60 eggs; the refused product 1 would have added 5 more.
    EXPECT_EQ(settings::goldCoin.get(), 60);
    EXPECT_EQ(states(), std::vector<S>{S::Consumed});
}

TEST_F(HostTest, DamagedLedgerStopsPurchasesAndIsKeptAsItIs) {
    // The text breaks off inside the state, so nobody can tell from it how far the purchase got.
    // Overwriting the file would lose that entry for good.
    const std::string damaged = "[{\"seq\":1,\"product\":\"egg_5\",\"state\":\"deliv";
    ASSERT_TRUE(engine::writeFileAtomically(dir_ + "purchases.json", damaged));
    // The host has to start again to meet the damaged file, because SetUp started it on an empty
    // folder.
    restart();
    ShopScreen* shop = runShop();
    AppPlatform::setDelegate(shop);
    AppPlatform::buyPoint(1);
    driver_.advance(1);
    EXPECT_EQ(driver_.find("9100"), nullptr);
    EXPECT_EQ(shop->cancels, 1);
    EXPECT_EQ(readFile("purchases.json"), damaged);
}

// The process dies at one instant of a purchase; the next start on the same folder must end up
// having credited the purchase exactly once (or not at all when the player never confirmed).
TEST_F(HostTest, KillDuringPurchaseCreditsExactlyOnce) {
    enum class Kill { WhileAsking, AfterDeliveryBeforeCredit, AfterCreditBeforeConsume };
    struct Case {
        Kill kill;
        const char* name;
        int eggs;
        int deliveredAfterRestart;
    };
    // In the second case the disk holds a delivered purchase and no eggs, so the restart calls
    // onSuccess once and 5 eggs appear. In the third the 5 eggs were flushed before the kill, so
    // the purchase must end as Consumed without another call, or there would be 10.
    const Case cases[] = {
        {Kill::WhileAsking, "while asking", 0, 0},
        {Kill::AfterDeliveryBeforeCredit, "after delivery, before credit", 5, 1},
        {Kill::AfterCreditBeforeConsume, "after credit, before consume", 5, 0},
    };
    // Dies in the middle of onSuccess: before or after crediting and flushing.
    class DyingShop : public ShopScreen {
    public:
        bool creditFirst = false;
        void onSuccess(int product) override {
            if (creditFirst) ShopScreen::onSuccess(product);
            // SIGKILL cannot be caught, so no destructor or later write runs, and the next start
            // finds just what was already on disk.
            raise(SIGKILL);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand so that each case gets a new folder; the ledger and coins of the case before
        // would spoil the counts.
        TearDown();
        SetUp();
        // The child inherits the started host and works in the same folder. The parent's memory
        // sees nothing of its purchase, so the parent must restart before checking.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* scene = engine::Scene::create();
            auto* shop = engine::makeAutoreleased<DyingShop>();
            shop->creditFirst = c.kill == Kill::AfterCreditBeforeConsume;
            scene->addChild(shop);
            driver_.runScene(scene);
            AppPlatform::setDelegate(shop);
            AppPlatform::buyPoint(1);
            driver_.frames(1);
            if (c.kill == Kill::WhileAsking) raise(SIGKILL);
            driver_.tapNode(kBuy);
            driver_.advance(1);
            // Leaves without destructors, as the child's copy of the fixture would otherwise
            // delete the folder the parent still needs. Status 3 then fails the signal check in
            // the parent.
            _exit(3);  // not reached when onSuccess ran
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        // The first run settles what the kill left open; the second must deliver nothing and find
        // the same eggs and state.
        for (int run = 0; run < 2; ++run) {
            restart();
            ShopScreen* shop = runShop();
            AppPlatform::setDelegate(shop);
            driver_.advance(1);
            EXPECT_EQ(static_cast<int>(shop->successes.size()), run == 0 ? c.deliveredAfterRestart : 0);
            EXPECT_EQ(settings::goldCoin.get(), c.eggs);
            ASSERT_EQ(states().size(), 1u);
            EXPECT_EQ(states()[0], c.eggs ? S::Consumed : S::Cancelled);
        }
    }
}
