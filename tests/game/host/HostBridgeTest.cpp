/*
 * Checks the calls by which the host changes the game's state: added coins, share results, the
 * reward file and product reports. The coin and share tests run tables of cases and restart before
 * reading the result, so a value that stayed in memory and missed the settings file fails.
 */
#include <climits>

#include "HostFixture.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/SettingsStore.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"
#include "game/host/HostBridge.h"

// An amount must consist of digits and be above zero: leading zeros pass, while signs, blanks,
// exponents and the empty text are refused and leave the coins alone. Kinds are case-sensitive, so
// S is not s.
TEST_F(HostTest, SetPointTakesOnlyPositiveWholeNumbersAndSaturates) {
    struct Case {
        const char* kind;
        const char* amount;
        int before;
        bool taken;
        int after;
    };
    // Amounts and sums too large for an int end at INT_MAX. 4294967296 is 2 to the power of 32 and
    // would become 0 if cut to 32 bits, and INT_MAX - 1 plus 5 would overflow.
    const Case cases[] = {
        {"s", "200", 2000, true, 2200},
        {"g", "5", 0, true, 5},
        {"g", "007", 1, true, 8},
        {"s", "0", 10, false, 10},
        {"s", "-5", 10, false, 10},
        {"s", "+5", 10, false, 10},
        {"s", " 5", 10, false, 10},
        {"s", "5 ", 10, false, 10},
        {"s", "5x", 10, false, 10},
        {"s", "", 10, false, 10},
        {"s", "1e3", 10, false, 10},
        {"x", "5", 10, false, 10},
        {"S", "5", 10, false, 10},
        {"s", "4294967296", 10, true, INT_MAX},
        {"g", "99999999999999999999999", 0, true, INT_MAX},
        {"s", "5", INT_MAX - 1, true, INT_MAX},
        {"g", "2147483647", INT_MAX, true, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " [" + c.amount + "]");
        // Unknown kinds fall to silverCoin here, so the x and S rows check that this coin stays at
        // 10.
        const IntSetting& coin = std::string(c.kind) == "g" ? settings::goldCoin : settings::silverCoin;
        coin.store(c.before);
        EXPECT_EQ(HostBridge::setPoint(c.kind, c.amount), c.taken);
        restart();
        EXPECT_EQ(coin.get(), c.after) << "after reading the settings file again";
    }
}

TEST_F(HostTest, ShareReportsSetTheShareFlagsAndFlush) {
    struct Case {
        bool birdMode;
        bool moved;
        bool snsSuccess, birdShareUpdate, shareSuccess;
    };
    // In bird mode both outcomes set birdShareUpdate, and shareSuccess tells them apart. Outside
    // it a failed share sets neither snsSuccess nor birdShareUpdate.
    const Case cases[] = {
        {false, true, true, false, false},
        {true, true, true, true, true},
        {false, false, false, false, false},
        {true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.birdMode ? "bird mode, " : "") + (c.moved ? "moveSNS" : "outSNS"));
        settings::isSnsSuccess.set(false);
        settings::isBirdShareUpdate.set(false);
        // Starts from the opposite of what bird mode expects, so a report that left the flag alone
        // would fail.
        settings::isShareSuccess.set(!c.moved);
        settings::shareBirdMode.store(c.birdMode);
        if (c.moved) {
            HostBridge::moveSNS();
        } else {
            HostBridge::outSNS();
        }
        restart();
        EXPECT_EQ(settings::isSnsSuccess.get(), c.snsSuccess);
        EXPECT_EQ(settings::isBirdShareUpdate.get(), c.birdShareUpdate);
        // The shareSuccess column has a meaning in bird mode only; the other two rows are not
        // compared.
        if (c.birdMode) {
            EXPECT_EQ(settings::isShareSuccess.get(), c.shareSuccess);
        }
    }
}

TEST_F(HostTest, RewardInfoFileHoldsTheFourTexts) {
    ASSERT_TRUE(HostBridge::makeRewardInfoFile("jp.example.app", "g", "10", "2026-12-31 23:59:59"));
    // The second call must replace the first file completely, which is why the four texts below
    // are all from this one.
    ASSERT_TRUE(HostBridge::makeRewardInfoFile("jp.other", "s", "500", "2027-01-01 00:00:00"));
    engine::PlistDict info = engine::FileUtils::instance().getValueMapFromFile(dir_ + "rewardInfo.svd");
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info["appId"].asString(), "jp.other");
    EXPECT_EQ(info["reward"].asString(), "s");
    EXPECT_EQ(info["value"].asString(), "500");
    EXPECT_EQ(info["limit"].asString(), "2027-01-01 00:00:00");
}

TEST_F(HostTest, ProductIdsMapToShopNumbersAndUnknownIdsCancel) {
    // The order is the numbering: index 0 is product 1, so the egg packs are 1 to 4 and the
    // feather packs 5 to 8.
    const char* ids[] = {"egg_5",       "egg_10",       "egg_30",       "egg_60",
                         "feather_200", "feather_1000", "feather_5000", "feather_14000"};
    ShopScreen* shop = runShop();
    AppPlatform::setDelegate(shop);
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(HostBridge::productNumber(ids[n - 1]), n);
        EXPECT_EQ(HostBridge::productId(n), ids[n - 1]);
        // Called on the main thread, the report reaches the shop at once, so no frame is run
        // before the checks.
        EXPECT_TRUE(HostBridge::onSuccess(ids[n - 1]));
    }
    EXPECT_EQ(shop->successes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Ids must match exactly, including case and trailing blanks. Each of these four returns false
    // and reaches the shop as one cancel.
    for (const char* id : {"", "egg_6", "EGG_5", "feather_200 "}) EXPECT_FALSE(HostBridge::onSuccess(id));
    EXPECT_EQ(shop->cancels, 4);
    EXPECT_EQ(HostBridge::productId(0), "");
    EXPECT_EQ(HostBridge::productId(9), "");
}
