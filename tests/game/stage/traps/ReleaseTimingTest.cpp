#include <algorithm>
#include <string>
#include <vector>

#include "TrapFixture.h"
#include "engine/testing/Driver.h"
#include "game/data/RandomSource.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapTraits.h"

namespace {

// Waves come strictly before the capture check, compared in whole milliseconds.
TEST(TrapTraits, WavesThatComeBeforeTheCheck) {
    struct Case {
        int type;
        double reduceTime;
        std::vector<int> waves;
    };
    const Case cases[] = {
        {1, 0.6, {}},
        {2, 0.6, {}},
        {3, 0.6, {}},
        {4, 0.6, {200, 300}},
        {7, 0.3, {300}},
        {1, 0.3, {400, 600}},
        {2, 0.3, {600}},
        {3, 0.1, {700, 800}},
        {3, 0.2, {700}},
        {1, 0.0, {400, 600, 800}},
        {4, 0.0, {200, 300, 400}},
        {6, 0.3, {}},
        {8, 0.0, {}},
        {5, 0.0, {}},
    };
    for (const Case& c : cases) {
        TrapAbout s;
        s.type = c.type;
        s.reduceTime = c.reduceTime;
        EXPECT_EQ(trap_traits::waveMs(s), c.waves) << "type " << c.type << " rt " << c.reduceTime;
    }
}

int flaps(const engine::testing::Driver& d) {
    const auto& sounds = d.sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string("effect:flap1_2.mp3")));
}

// Live: one "flap1_2.mp3" per wave, between the gesture and the check.
TEST_F(TrapStage, EachWavePlaysOneFlap) {
    struct Case {
        int trap;
        double reduceTime;
        int waves;
    };
    const Case cases[] = {{1, 0.6, 0}, {1, 0.3, 2}, {7, 0.1, 2}, {7, 0.2, 1}, {10, 0.6, 2}, {17, 0.3, 1}};
    for (const Case& c : cases) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, c.trap);
        // One far bird keeps the stage from seating a crowd; it never flees (above y 250).
        fresh.addBird(1, 1, 1, 40, 380);
        fresh.exec("UPDATE trap_about SET reduce_time=" + std::to_string(c.reduceTime) +
                   " WHERE no=" + std::to_string(c.trap));
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        fresh.driver().clearSounds();
        release(s, c.trap);
        ASSERT_TRUE(s->isTrapSprung());
        TrapAbout about;
        about.type = trap_traits::gestureType(c.trap);
        about.reduceTime = c.reduceTime;
        fresh.driver().advance(trap_traits::checkMs(about) / 1000.0 - 0.02);
        EXPECT_EQ(flaps(fresh.driver()), c.waves) << "trap " << c.trap << " rt " << c.reduceTime;
    }
}

// Caution above 3, above 2, then any; eaters and birds above y 250 stay.
TEST_F(TrapStage, WavesSendTheWaryFirstAndLeaveEatersAndHighBirds) {
    // Kinds by caution: 12 (5), 4 (4), 1 (3), 2 (2).
    const Flock flock = {{12, {40, 200}},  {4, {80, 200}},   {1, {120, 200}}, {2, {200, 200}},
                         {12, {240, 250}}, {12, {280, 251}}, {12, {160, 160}}};
    ASSERT_NE(openTrap(1, flock), nullptr);
    stage->pauseBirds(false);
    stage->birdStatusChange(7, Birds::kEat);
    auto flown = [&] {
        std::vector<int> tags;
        for (int t = 1; t <= 7; ++t)
            if (birdAt(stage, t)->flying) tags.push_back(t);
        return tags;
    };
    stage->escapeBirds(1);
    EXPECT_EQ(flown(), (std::vector<int>{1, 2, 5}));
    stage->escapeBirds(2);
    EXPECT_EQ(flown(), (std::vector<int>{1, 2, 3, 5}));
    stage->escapeBirds(3);
    EXPECT_EQ(flown(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(birdAt(stage, 7)->eating);
    // Any other wave number sends everyone below y 250, eaters too.
    stage->escapeBirds(4);
    EXPECT_EQ(flown(), (std::vector<int>{1, 2, 3, 4, 5, 7}));
}

struct Handover {
    int trap;
    double seconds;
};

// With no bird held, each type hands over at its time from the gesture, within one frame.
TEST_F(TrapStage, EachTypeHandsOverAtItsTime) {
    // Fall times: 1 - reduce_time (traps 1 0.3, 5 0.32, 7 0.3, 10 0.2, 15 0.3); type 7: 0.7 - 0.3.
    const Handover cases[] = {{1, 0.7 + 2.5}, {5, 3.5},        {7, 5.0},        {10, 0.8 + 2.0},
                              {13, 4.0},      {15, 0.7 + 3.0}, {17, 0.4 + 2.5}, {19, 0.7 + 2.5}};
    for (const Handover& c : cases) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, c.trap);
        fresh.addBird(1, 1, 1, 40, 380);
        stage = fresh.open(1, 1);
        ASSERT_NE(stage, nullptr);
        release(stage, c.trap);
        EXPECT_NEAR(framesToHandover(fresh, stage) / 60.0, c.seconds, 1.0 / 60 + 1e-9) << "trap " << c.trap;
        EXPECT_NEAR(stage->trapHandoverMs(), c.seconds * 1000, 17) << "trap " << c.trap;
    }
}

// The later branches: birds held (types 2 and 7), a basket or a net broken by a power-5 bird (trap 12
// holds it). The bird eats, so no wave sends it off.
TEST_F(TrapStage, HeldAndBrokenBranchesHandOverLater) {
    struct Case {
        int trap;
        // Of the sparrow that comes to eat.
        int power;
        double reduceTime;
        double seconds;
    };
    const Case cases[] = {
        {5, 1, 0.32, 4.5}, {17, 1, 0.3, 0.4 + 3.5}, {1, 31, 0.6, 0.4 + 3.5}, {10, 31, 0.6, 0.4 + 5.0}};
    for (const Case& c : cases) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, c.trap);
        fresh.addBird(1, 1, 1, 160, 160);
        fresh.exec("UPDATE bird_about SET power=" + std::to_string(c.power) + " WHERE bNo=1");
        fresh.exec("UPDATE trap_about SET reduce_time=" + std::to_string(c.reduceTime) +
                   " WHERE no=" + std::to_string(c.trap));
        stage = fresh.open(1, 1);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(birdAt(stage, 1), nullptr) << "trap " << c.trap;
        stage->birdStatusChange(1, Birds::kEat);
        release(stage, c.trap);
        EXPECT_NEAR(framesToHandover(fresh, stage) / 60.0, c.seconds, 1.0 / 60 + 1e-9) << "trap " << c.trap;
        EXPECT_NEAR(stage->trapHandoverMs(), c.seconds * 1000, 17) << "trap " << c.trap;
        EXPECT_EQ(birdAt(stage, 1)->held, c.trap != 1 && c.trap != 10) << "trap " << c.trap;
    }
}

}  // namespace
