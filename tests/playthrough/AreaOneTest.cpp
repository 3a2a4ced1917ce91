// A new player, from an empty data folder against the real server, clears area 1 with taps only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AreaPlayer.h"
#include "GameFixture.h"
#include "RealServer.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"

namespace {

using Kinds = std::vector<int>;

bool has(const Kinds& kinds, int kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// What one stage asks, as a player reads its terms: the food its birds like, and when the birds in the
// trap's reach are worth the pull.
struct Plan {
    int stage;
    bool gate;
    int food;
    std::function<bool(const Kinds& inReach)> worthIt;
};

int valueOf(int kind) {
    TextRow about = Util::getAbout(kind);
    return about.size() > 2 ? Util::toInt(about[2]) : 0;
}

std::vector<Plan> areaOne() {
    auto with = [](int kind) { return [kind](const Kinds& k) { return has(k, kind); }; };
    return {
        {1, false, 1, with(1)},
        {2, false, 1, with(3)},
        {3, false, 3, [](const Kinds& k) { return has(k, 2) || has(k, 5); }},
        {4, false, 1,
         [](const Kinds& k) {
             int sum = 0;
             for (int kind : k) sum += valueOf(kind);
             return sum >= 60;
         }},
        {5, true, 0, nullptr},
        {6, false, 1, [](const Kinds& k) { return k.size() >= 3; }},
        {7, false, 3, [](const Kinds& k) { return k.size() >= 2 && !has(k, 4); }},
        // Millet: of the stage's birds only skylarks and buntings eat it.
        {8, false, 2,
         [](const Kinds& k) {
             return k.size() >= 2 && std::all_of(k.begin(), k.end(), [](int b) { return b == 5; });
         }},
        {9, true, 0, nullptr},
        {10, false, 1, with(6)},
        {11, false, 3, with(7)},
    };
}

bool isMissingResource(const std::string& line) {
    for (const char* sign :
         {"is missing", "no frame", "no file", "cannot load", "cannot play", "atlas:", "texture:"})
        if (line.find(sign) != std::string::npos) return true;
    return false;
}

}  // namespace

class AreaOne : public GameFixture {
protected:
    AreaOne() : server_(root_) {
        EXPECT_TRUE(server_.start("rate_limit_per_second = 0\nevent_policy = off\n"));
        useServer(server_.url());
        engine::setLogSink([this](const std::string& line) {
            if (isMissingResource(line)) missing_.push_back(line);
        });
    }
    ~AreaOne() override { engine::setLogSink({}); }

    bool cleared(int stage) const {
        return sql("SELECT isClear FROM stage_data WHERE area_no = 1 AND stage_no = " +
                   std::to_string(stage)) == "1";
    }

    RealServer server_;
    std::vector<std::string> missing_;
};

TEST_F(AreaOne, ANewPlayerClearsEveryStageWithTapsOnly) {
    AreaPlayer player(driver_, std::string(BIRDS_BUILD_DIR) + "/playthrough/");
    player.onProblem = [](const std::string& what) { ADD_FAILURE() << what; };
    // Terms, nickname, registration, download, map.
    launch();
    agreeToTerms();
    enterNickname("とりのすけ");
    ASSERT_TRUE(driver_.advanceUntil([&] { return player.onMap() || shownError(); }, 180));
    ASSERT_FALSE(shownError()) << "error " << shownError()->code << " on " << driver_.mainLayerType();
    ASSERT_EQ(settings::step_no.get(), 1);

    // The first play by its pages and guides: area 1, stage 1, food 1 and trap 1, the mission popup,
    // page 14 and the gift of page 15.
    player.readPages();
    ASSERT_TRUE(driver_.tapNode("994/801/1"));
    driver_.advance(1.5);
    ASSERT_TRUE(player.enterStage(1));
    player.shot("01-first-stage");
    ASSERT_TRUE(player.layFoodAndTrap(1));
    player.shot("02-trap-set");
    ASSERT_TRUE(driver_.tapNode("915/916"));
    driver_.advance(0.6);
    player.readPages();
    EXPECT_EQ(settings::step_no.get(), 14);
    EXPECT_EQ(sql("SELECT count(*) FROM item_data WHERE item_type = 3 AND item_no = 2"), "3");
    ASSERT_TRUE(driver_.tapNode("994/*/3400/3401"));
    driver_.advance(0.6);
    ASSERT_FALSE(driver_.find("994"));
    ASSERT_TRUE(player.balancesHold("after the first play"));

    AreaPlayer::Catch result;
    int catches = 0;
    std::map<int, int> trapsPerStage;
    bool firstResultShot = false;
    for (const Plan& plan : areaOne()) {
        SCOPED_TRACE("stage 1-" + std::to_string(plan.stage));
        if (plan.gate) {
            ASSERT_TRUE(player.openGate(plan.stage)) << player.screen();
            ASSERT_TRUE(cleared(plan.stage)) << player.screen() << " feathers " << settings::silverCoin.get();
            player.shot("gate-1-" + std::to_string(plan.stage) + "-opened");
            ASSERT_TRUE(player.balancesHold("after gate 1-" + std::to_string(plan.stage)));
            continue;
        }
        for (int visit = 0; !cleared(plan.stage); ++visit) {
            ASSERT_LT(visit, 60) << "stage 1-" << plan.stage << " did not clear";
            if (!player.onStage()) {
                ASSERT_TRUE(player.enterStage(plan.stage)) << player.screen();
            }
            if (player.stage()->trapNo() == 0) {
                ASSERT_TRUE(player.layFoodAndTrap(plan.food)) << player.screen();
            }
            // After one catch of nothing the player waits for two birds in reach: both must get away for
            // another.
            auto careful = [&](const Kinds& inReach) {
                return plan.worthIt(inReach) && (settings::failCount.get() == 0 || inReach.size() >= 2);
            };
            if (!player.waitForEaters(careful, 180)) {
                // Too few of the right birds: leave the trap and let an hour pass on the map.
                std::printf("1-%d: no pull\n", plan.stage);
                std::fflush(stdout);
                ASSERT_TRUE(driver_.tapNode("801/905"));
                driver_.advanceUntil([&] { return player.onMap(); }, 5);
                driver_.advance(1);
                player.readPages();
                player.passTime(3600);
                continue;
            }
            ASSERT_TRUE(player.pullAndSettle(result)) << player.screen();
            std::printf("1-%d: caught %d for %d feathers\n", plan.stage, result.caught, result.feathers);
            std::fflush(stdout);
            ++catches;
            ++trapsPerStage[plan.stage];
            if (!firstResultShot) player.shot("03-first-result");
            firstResultShot = true;
            ASSERT_TRUE(player.balancesHold("after a result on 1-" + std::to_string(plan.stage)));
            if (!cleared(plan.stage)) {
                // Not yet: the same setting again, and more birds on this visit.
                ASSERT_TRUE(player.stayWithSameTrap()) << player.screen();
                ASSERT_TRUE(
                    player.balancesHold("after laying the same trap on 1-" + std::to_string(plan.stage)));
                continue;
            }
            // The last stage's clear opens the next area from the map (which takes the flag in).
            if (plan.stage == 11) {
                EXPECT_TRUE(settings::clear_(1).get());
            }
            ASSERT_TRUE(player.backToMap()) << player.screen();
            player.play(5);
            player.shot("stage-1-" + std::to_string(plan.stage) + "-cleared");
            ASSERT_TRUE(player.balancesHold("on the map after 1-" + std::to_string(plan.stage)));
            player.passTime(3600);
        }
    }
    for (const auto& [stage, traps] : trapsPerStage) std::printf("stage 1-%d: %d traps\n", stage, traps);
    std::printf("%d catches, %.0f virtual hours\n", catches, player.hoursPassed);

    // Back from the area view to the area map, where area 2 opens.
    player.play(8);
    player.shot("area-complete");
    ASSERT_TRUE(driver_.tapNode("3400/3401")) << player.screen();
    player.play(4);
    player.shot("area-2-open");
    EXPECT_EQ(settings::clearArea_no.get(), 2);
    EXPECT_EQ(sql("SELECT count(*) FROM stage_data WHERE area_no = 1 AND isClear = 1"), "11");
    EXPECT_EQ(sql("SELECT count(*) FROM stage_data WHERE area_no = 2"), "1");
    auto lock = driver_.info("994/102");
    EXPECT_TRUE(!lock || lock->opacity == 0);
    auto area2 = driver_.info("994/802/2");
    ASSERT_TRUE(area2);
    EXPECT_EQ(area2->enabled, true);
    EXPECT_TRUE(player.balancesHold("at the end"));
    EXPECT_FALSE(shownError());
    EXPECT_TRUE(missing_.empty()) << missing_.front();
}
