/*
 * Forks a child that is killed during a shop purchase and checks from the parent what the balance
 * holds afterwards. The child adds a DyingShop to the map, taps a product and dies by SIGKILL at
 * the point the case chooses. Parent and child share the data folder on disk, so the parent
 * restarts on it twice and reads the gold coins after opening the shop.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ShopWorld.h"
#include "engine/core/Scene.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"
#include "game/host/HostKeys.h"
#include "game/shop/KakinLayer.h"

namespace {

using ShopKill = ShopWorld;

// Dies in the middle of the credit: before it, or after it was stored.
class DyingShop : public KakinLayer {
public:
    using KakinLayer::KakinLayer;
    bool creditFirst = false;
    void onSuccess(int product) override {
        if (creditFirst) KakinLayer::onSuccess(product);
        raise(SIGKILL);
    }
};

TEST_F(ShopKill, APurchaseKilledAnywhereIsCreditedExactlyOnceOverTwoRestarts) {
    enum class Kill { WhileAsking, BeforeCredit, AfterCredit };
    struct Case {
        Kill kill;
        const char* name;
        int eggs;
    };
    for (Case c :
         {Case{Kill::WhileAsking, "while asking", 0}, Case{Kill::BeforeCredit, "before the credit", 5},
          Case{Kill::AfterCredit, "after the credit", 5}}) {
        SCOPED_TRACE(c.name);
        settings::goldCoin.set(0);
        HostKeys::purchaseCredited.set(0);
        settings::flush();
        // A purchase left by the previous case could be credited in this one, so the list goes
        // before the host starts.
        std::remove((world.path() + "purchases.json").c_str());
        AppPlatform::startHost();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OverlayOpener& map = openMap();
            auto* dying = engine::makeAutoreleased<DyingShop>(map);
            dying->creditFirst = c.kill == Kill::AfterCredit;
            dying->viewMenus();
            world.driver().runningScene()->getMainLayer()->addChild(dying, 1987, 987);
            world.driver().frames(1);
            world.driver().tapNode("987/2100/50/60");
            world.driver().frames(1);
            if (c.kill == Kill::WhileAsking) raise(SIGKILL);
            world.driver().tapNode(kBuy);
            world.driver().advance(1);
            // Reached only when no kill came; the normal exit then fails the WIFSIGNALED check in
            // the parent.
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        // The second run catches a repeated credit: 5 must stay 5, not become 10.
        for (int run = 0; run < 2; ++run) {
            restart();
            openMap();
            ASSERT_TRUE(openShop(false));
            world.driver().advance(1);
            EXPECT_EQ(settings::goldCoin.get(), c.eggs) << "run " << run;
        }
    }
}

}  // namespace
