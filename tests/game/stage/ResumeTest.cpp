/*
 * Checks what becomes of an open stage when the program returns from the background. The decision
 * table calls StageResume::decide directly; the fixture tests backdate bird_data, call
 * ResumeCheck::run and give the driver two frames before they look at the running layer. A rebuild
 * shows as a stage pointer unlike the one held, a restart as an IntroLayer, and no action as the
 * same pointer. The last test swaps in an empty scene and looks for late writes.
 */
#include "StageFixture.h"
#include "engine/core/Director.h"
#include "game/app/ResumeCheck.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageResume.h"

namespace {

using Target = StageResume::Target;

// Covers both edges of the window: 4 s gives Title and 5 s Stage, 1800 s Stage and 1801 s Title.
// The Stay cases use 60 s, which would otherwise resume, so the place, the stop layer or the
// missing birds alone decides them.
TEST(StageResumeDecision, ShortAbsencesResumeLongOrNegativeOnesRestart) {
    struct Case {
        int place;
        bool stopLayer;
        bool birds;
        double seconds;
        Target target;
    };
    const Case cases[] = {
        {1, false, true, 4, Target::Title},    {1, false, true, 5, Target::Stage},
        {1, false, true, 1800, Target::Stage}, {1, false, true, 1801, Target::Title},
        {1, false, true, -1, Target::Title},   {0, false, true, 60, Target::Stay},
        {1, true, true, 60, Target::Stay},     {1, false, false, 60, Target::Stay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageResume::decide(c.place, c.stopLayer, c.birds, c.seconds), c.target) << c.seconds;
}

class Resume : public StageTest {
protected:
    // Stage 1-1 open with its birds last stored `away` seconds ago, then the return from the background.
    void returnAfter(double away) {
        world.prepareStage(1, 1, 1);
        stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr);
        // All rows get the same date, so the absence is the same whichever bird the check reads.
        world.exec("UPDATE bird_data SET date='" + secondsAgo(away) + "'");
        ResumeCheck::run();
        world.driver().frames(2);
    }
    GameLayer* stage = nullptr;
};

TEST_F(Resume, RebuildsTheStageAfterAShortAbsence) {
    returnAfter(600);
    ASSERT_NE(world.stage(), nullptr);
    EXPECT_NE(world.stage(), stage);
}

TEST_F(Resume, RestartsFromTheTitleAfterALongOne) {
    returnAfter(1801);
    EXPECT_EQ(world.driver().mainLayerType(), "IntroLayer");
}

TEST_F(Resume, LeavesTheMapAndTheStartUpAlone) {
    world.prepareStage(1, 1, 1);
    stage = world.open(1, 1);
    world.exec("UPDATE bird_data SET date='" + secondsAgo(600) + "'");
    // The first run is held back by this flag; the second has it cleared and is held back by place
    // 0 instead.
    settings::isStopLayer.store(true);
    ResumeCheck::run();
    world.driver().frames(2);
    EXPECT_EQ(world.stage(), stage);
    settings::isStopLayer.store(false);
    settings::lastView_place.store(0);
    ResumeCheck::run();
    world.driver().frames(2);
    EXPECT_EQ(world.stage(), stage);
}

TEST_F(Resume, ASprungTrapKeepsItsResultAndTheCheckRunsAfterwards) {
    world.prepareStage(1, 1, 1, 1);
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    world.exec("UPDATE bird_data SET date='" + secondsAgo(600) + "'");
    stage->setTrapSprung(true);
    ResumeCheck::run();
    world.driver().frames(2);
    EXPECT_EQ(world.stage(), stage);
    // No second ResumeCheck::run follows: finishing the result is itself what lets the postponed
    // check rebuild the stage.
    stage->resultFinished();
    world.driver().frames(2);
    ASSERT_NE(world.stage(), nullptr);
    EXPECT_NE(world.stage(), stage);
}

TEST_F(Resume, RemovingTheStageStopsItsTimersAndDelayedCalls) {
    world.prepareStage(1, 1, 1);
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    world.driver().advance(30);
    // A weak pointer does not prolong the token's life, so its expiry shows that the removed stage
    // has let go of it.
    std::weak_ptr<void> token = stage->lifeToken();
    std::string left = Util::nowDateStr();
    int rows = world.number("SELECT count(*) FROM bird_data");
    world.driver().runScene(engine::Scene::create());
    world.driver().advance(120);
    EXPECT_TRUE(token.expired());
    // No walk, flight, arrival or delayed call of the old screen writes anything afterwards.
    EXPECT_EQ(world.number("SELECT count(*) FROM bird_data WHERE date > '" + left + "'"), 0);
    EXPECT_EQ(world.number("SELECT count(*) FROM bird_data"), rows);
}

}  // namespace
