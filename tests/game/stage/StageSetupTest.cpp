/*
 * Checks how a stage screen builds itself from the database and the settings: its field, seated
 * birds, food, music, video state and bird panel. Each test writes its rows and flags first and
 * then opens the stage, since opening is when they take effect. Results are read from three sides:
 * the layer's own getters, the node tree by tag path such as 10000/1 for bird 1 on the field, and
 * SQL on the stored rows. The table tests that change master data or the stored birds build a new
 * StageWorld for each case, so nothing carries over.
 */
#include <algorithm>
#include <cstdio>

#include "StageFixture.h"
#include "engine/core/Node.h"
#include "engine/testing/NodeInfo.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/HostKeys.h"
#include "game/host/SimulatedVideo.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

TEST_F(StageTest, OpensOnItsFieldWithEveryKindSeatedAndFadingIn) {
    world.prepareStage(1, 1, 1);
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    auto field = world.driver().info("10000");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->localZ, -100);
    EXPECT_EQ(field->frame.value_or(""), "bg01_01.png");
    // Stage 1-1: kinds "1 2", three seats.
    ASSERT_EQ(stage->birdList().size(), 3u);
    // Entry 3 of a bird row is its kind. The first two seats take the listed kinds in order; the
    // third may be either, so it is left unchecked.
    EXPECT_EQ(Util::toInt(stage->birdList()[0][3]), 1);
    EXPECT_EQ(Util::toInt(stage->birdList()[1][3]), 2);
    // This must be read before the clock advances: the birds start invisible and are fully opaque
    // 0.9 s later.
    EXPECT_EQ(world.driver().info("10000/1")->opacity, 0);
    world.driver().advance(0.9);
    for (int tag = 1; tag <= 3; ++tag) {
        auto bird = world.driver().info("10000/" + std::to_string(tag));
        ASSERT_TRUE(bird) << tag;
        EXPECT_EQ(bird->opacity, 255);
    }
    auto food = world.driver().info("10000/520");
    ASSERT_TRUE(food);
    EXPECT_EQ(food->localZ, 63);
    EXPECT_EQ(settings::lastView_place.get(), 1);
}

}  // namespace

namespace {

TEST_F(StageTest, UsedUpFoodIsClearedAndRemembered) {
    world.prepareStage(1, 1, 4);
    Util::updateStageData(1, 1, 0, 2);  // the food ran out while the unit still lies there
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    // The number of the used-up food outlives its item row, which opening the stage deletes.
    EXPECT_EQ(stage->lastFoodNo(), 4);
    EXPECT_EQ(world.number("SELECT count(*) FROM item_data WHERE item_type=2"), 0);
    EXPECT_FALSE(world.driver().info("10000/520"));
}

TEST_F(StageTest, MusicStartsUnlessTheMapPlaysItOrAVideoRuns) {
    struct Case {
        bool musicDo;
        bool videoAd;
        bool plays;
    };
    // The cases share one world, so both flags are stored anew and the sound log is emptied each
    // time; otherwise music from the first case would count for the next ones.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        world.prepareStage(1, 1, 1);
        settings::isMusicDo.store(c.musicDo);
        settings::isVideoAd.store(c.videoAd);
        world.driver().clearSounds();
        world.open(1, 1);
        bool played = false;
        for (const std::string& sound : world.driver().sounds())
            if (sound == "music:backmusic.mp3") played = true;
        EXPECT_EQ(played, c.plays) << c.musicDo << c.videoAd;
        // Opening clears the flag in each case, so it holds the music back for one opening and not
        // for the next.
        EXPECT_FALSE(settings::isMusicDo.get());
    }
}

TEST_F(StageTest, AVideoThatNeverEndsLapsesAfterAMinute) {
    world.prepareStage(1, 1, 1);
    settings::isVideoAd.store(true);
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVideoAdRunning());
    // The checks at 59 s and 61 s bracket the one-minute limit. When it passes, both the layer's
    // state and the stored flag must be reset, or the next screen would open as if a video were
    // still running.
    world.driver().advance(59);
    EXPECT_TRUE(settings::isVideoAd.get());
    world.driver().advance(2);
    EXPECT_FALSE(stage->isVideoAdRunning());
    EXPECT_FALSE(settings::isVideoAd.get());
    // The next stage screen starts normally.
    EXPECT_FALSE(world.open(1, 1)->isVideoAdRunning());
}

TEST_F(StageTest, AVideoWatchedToTheEndRebuildsTheStageFiveMinutesOn) {
    world.prepareStage(1, 1, 1);
    // This is the first stored bird, so it is row no=1, whose height is compared with 380 at the
    // end.
    world.addBird(1, 1, 1, 100, 380);
    HostKeys::simulatedVideo.store(true);
    // The pretend video is process-wide: no later test may find it watched.
    struct VideoReset {
        // A destructor does the reset because a failing ASSERT returns from the test early and
        // would skip a plain call at the end.
        ~VideoReset() { SimulatedVideo::instance().reset(); }
    } videoReset;
    // The video starts and its flag is set before the stage opens, so the screen comes up in the
    // waiting state and without music.
    ASSERT_TRUE(SimulatedVideo::instance().start());
    settings::isVideoAd.store(true);
    world.driver().clearSounds();
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVideoAdRunning());
    EXPECT_TRUE(world.driver().sounds().empty());
    // The extra half second gives the stage frames in which to notice the end of the video and be
    // replaced.
    world.driver().advance(SimulatedVideo::kLengthSeconds + 0.5);

    ASSERT_NE(world.stage(), nullptr);
    EXPECT_NE(world.stage(), stage);
    EXPECT_FALSE(world.stage()->isVideoAdRunning());
    EXPECT_FALSE(settings::isVideoAd.get());
    const auto& sounds = world.driver().sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music:backmusic.mp3"), sounds.end());
    // The food item keeps the five minutes as a running sum, while the birds' own add_minute goes
    // back to zero once the catch-up has used it.
    EXPECT_EQ(world.number("SELECT add_minute_sum FROM item_data WHERE item_type=2"), 5);
    // The rebuilt screen's catch-up moved the bird by the five minutes, then reset them.
    EXPECT_EQ(world.number("SELECT sum(add_minute) FROM bird_data"), 0);
    EXPECT_LT(world.number("SELECT pos_y FROM bird_data WHERE no=1"), 380);
}

TEST_F(StageTest, TouchingABirdShowsItsPanelUntilTheFingerLifts) {
    world.prepareStage(1, 1, 1);
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    stage->pauseBirds(false);
    Birds* bird = stage->bird(1);
    ASSERT_NE(bird, nullptr);
    // Pausing and stopping the actions keeps the bird at the position set next; a walk still
    // running could carry it away from the touch point, 10 above that position.
    bird->stopAllActions();
    bird->setPosition(100, 200);
    engine::Vec2 inside(100, 210);
    world.driver().touchDown(inside);
    auto panel = world.driver().info("10000/13501");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->frame.value_or(""), "status_mini.png");
    world.driver().touchUp(inside);
    EXPECT_FALSE(world.driver().info("10000/13501"));
}

TEST(BirdPanel, ShowsTheKindsFoodsAndValueOnceCaughtAndQuestionMarksBefore) {
    for (bool caught : {false, true}) {
        StageWorld world;
        world.prepareStage(1, 1, 1, 1);
        world.addBird(1, 1, 1, 100, 200);
        if (caught) {
            world.addBird(1, 1, 1, 0, 0);
            // Row 2 becomes a dead, successfully caught bird of kind 1. That makes the kind known,
            // while row 1 stays alive as the bird whose panel is shown.
            world.exec("UPDATE bird_data SET isAlive=0, isSuccess=1 WHERE no=2");
        }
        GameLayer* stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr);
        stage->pauseBirds(false);
        Birds* bird = stage->bird(1);
        ASSERT_NE(bird, nullptr);
        bird->stopAllActions();
        stage->setBirdAbout(1);
        // The repeated call finds the panel already up. The exact icon list below would fail if it
        // added a second set to that panel.
        stage->setBirdAbout(1);
        auto* panel = stage->field()->getChildByTag(1 + GameLayer::kPanelTagOffset);
        ASSERT_NE(panel, nullptr);
        auto info = engine::testing::NodeInfo::of(panel);
        EXPECT_EQ(info.frame.value_or(""), "status_mini.png");
        // The panel sits above the bird by its scale times 100, cut to a whole number: a scale of
        // 0.5 would put it at y = 250.
        EXPECT_EQ(info.position, engine::Vec2(100, 200 + static_cast<int>(bird->scale * 100)));
        EXPECT_EQ(info.localZ, bird->zorder + 3000);
        // Kind 1 eats foods 1, 2 and 5 and is worth 10; a caught kind's centre moves 2 left of 50.
        float centre = caught ? 48 : 50;
        std::vector<std::string> icons;
        std::vector<float> iconXs;
        std::string label;
        for (engine::Node* child : panel->getChildren()) {
            // Children are told apart by content: one with text is the label, the feather is known
            // by its frame, and whatever remains counts as a food icon. An unexpected extra child
            // therefore breaks the icon comparison.
            auto part = engine::testing::NodeInfo::of(child);
            if (part.text) {
                label = *part.text;
                EXPECT_EQ(part.position, engine::Vec2(centre, 44));
            } else if (part.frame == "fether.png") {
                EXPECT_EQ(part.position, engine::Vec2(centre - 2, 52));
                EXPECT_FLOAT_EQ(part.rotation, -90);
                EXPECT_TRUE(part.flippedX);
                EXPECT_FLOAT_EQ(part.scaleX, 0.32f);
            } else {
                icons.push_back(part.frame.value_or(""));
                iconXs.push_back(part.position.x);
                EXPECT_EQ(part.position.y, 20);
                EXPECT_FLOAT_EQ(part.scaleX, caught ? 0.3f : 1.0f);
            }
        }
        using Names = std::vector<std::string>;
        Names hatena(3, "status_hatena.png");
        Names foods{"food01.png", "food02.png", "food05.png"};
        EXPECT_EQ(icons, caught ? foods : hatena);
        // The icons stand 28 apart, starting 14 left of the centre: 36, 64 and 92 before a catch,
        // 34, 62 and 90 after it.
        EXPECT_EQ(iconXs, (std::vector<float>{centre - 14, centre + 14, centre + 42}));
        EXPECT_EQ(label, caught ? "10" : "？");
    }
}

}  // namespace

namespace {

TEST(StageAreas, EveryAreaOpensOnItsFieldWithItsBirds) {
    for (int area = 1; area <= 6; ++area) {
        StageWorld world;
        world.prepareStage(area, 1, 1);
        GameLayer* stage = world.open(area, 1);
        ASSERT_NE(stage, nullptr) << area;
        char field[32];
        // The area is padded to two digits, so area 3 expects bg03_01.png.
        std::snprintf(field, sizeof field, "bg%02d_01.png", area);
        EXPECT_EQ(world.driver().info("10000")->frame.value_or(""), field);
        EXPECT_FALSE(stage->birdList().empty()) << area;
        for (size_t i = 0; i < stage->birdList().size(); ++i)
            EXPECT_NE(stage->bird(static_cast<int>(i) + 1), nullptr) << area << " bird " << i + 1;
        // Node 980 belongs to area 6 alone; the other five areas must not have it.
        EXPECT_EQ(world.driver().info("10000/980").has_value(), area == 6) << area;
    }
}

TEST_F(StageTest, KindsWithoutAMasterRowAreNeitherSeatedNorDrawn) {
    // The unknown kind is listed first, so skipping it must not cost a seat: all three go to kind
    // 1.
    world.exec("UPDATE stage_about SET appear_birds_kinds='77 1' WHERE area_no=1 AND stage_no=1");
    world.prepareStage(1, 1, 1);
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stageKinds(), std::vector<int>{1});
    EXPECT_EQ(world.number("SELECT count(*) FROM bird_data WHERE type=77"), 0);
    EXPECT_EQ(world.number("SELECT count(*) FROM bird_data WHERE type=1"), 3);

    // A stored bird of an unknown kind has no sprite; the timers pass it by.
    world.addBird(1, 1, 77, 100, 200);
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    // Three seated birds and the added one make four rows. The list keeps the row without a
    // sprite, so a valid tag can still give a null bird and callers have to check for it.
    ASSERT_EQ(stage->birdList().size(), 4u);
    EXPECT_EQ(stage->bird(4), nullptr);
    world.driver().advance(40);
}

TEST_F(StageTest, OutOfRangeAttributesAreClampedIntoOneToFive) {
    // The values lie beyond both ends of the range: 9 comes down to 5, while 0 and -3 come up to
    // 1. The drift rate and duration below are worked out from the clamped values.
    world.exec("UPDATE bird_about SET caution='9', speed='0', power='-3' WHERE bNo=1");
    GameLayer* stage = nullptr;
    world.prepareStage(1, 1, 1);
    stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    const BirdKind& kind = stage->kindInfo(1);
    EXPECT_EQ(kind.caution, 5);
    EXPECT_EQ(kind.speed, 1);
    EXPECT_EQ(kind.power, 1);
    EXPECT_EQ(kind.driftRate(), 10);
    EXPECT_DOUBLE_EQ(kind.duration(), 1.4);
    // An unknown kind still gives a usable entry, marked as not known and with its caution inside
    // the range.
    EXPECT_FALSE(stage->kindInfo(77).known);
    EXPECT_EQ(stage->kindInfo(77).caution, 1);
}

TEST_F(StageTest, ARequestedVideoIsAwaitedForOneMinuteAfterFiveSeconds) {
    world.prepareStage(1, 1, 1);
    GameLayer* stage = world.open(1, 1);
    ASSERT_NE(stage, nullptr);
    // The flag is set after opening, so the screen starts normally and startVideoWindow alone
    // begins the wait.
    settings::isVideoAd.store(true);
    stage->startVideoWindow();
    // Counted from the request, the checks fall at 4.9, 5.1, 64.9 and 65.2 s, which puts the wait
    // between 5 s and 65 s.
    world.driver().advance(4.9);
    EXPECT_FALSE(stage->isVideoAdRunning());
    world.driver().advance(0.2);
    EXPECT_TRUE(stage->isVideoAdRunning());
    world.driver().advance(59.8);
    EXPECT_TRUE(stage->isVideoAdRunning());
    world.driver().advance(0.3);
    EXPECT_FALSE(stage->isVideoAdRunning());
    EXPECT_FALSE(settings::isVideoAd.get());
}

}  // namespace

namespace {

// Measured against the plain three seats, mode 1 adds one bird, mode 2 with "3" adds three, mode 5
// with "2 4" adds two, and modes 3 and 4 add one each. The limited kind 13 takes a fourth seat
// when the cleared area is 2 but not when it is 1.
TEST(StageSeating, FollowsTheClearModeAndTheLimitedKind) {
    struct Case {
        const char* mode;
        const char* terms3;
        int limitBird;
        int clearArea;
        int seats;
        int ofKind13;
    };
    // Stage 1-1 seats kinds "1 2" and one more of either; the clear modes add their birds of kind 2.
    const Case cases[] = {
        {"0", "3", 0, 0, 3, 0}, {"1", "3", 0, 0, 4, 0}, {"2", "3", 0, 0, 6, 0},  {"5", "2 4", 0, 0, 5, 0},
        {"3", "3", 0, 0, 4, 0}, {"4", "", 0, 0, 4, 0},  {"0", "3", 13, 2, 4, 1}, {"0", "3", 13, 1, 3, 0},
    };
    for (const Case& c : cases) {
        StageWorld world;
        world.exec(std::string("UPDATE stage_about SET clear_terms2='2', clear_terms3='") + c.terms3 +
                   "', isLastStage='" + c.mode + "', limitBird_no=" + std::to_string(c.limitBird) +
                   " WHERE area_no=1 AND stage_no=1");
        // This is stored before opening because the seating reads it to decide whether the limited
        // bird may come.
        settings::clearArea_no.store(c.clearArea);
        world.prepareStage(1, 1, 1);
        GameLayer* stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr) << c.mode;
        EXPECT_EQ(stage->birdList().size(), static_cast<size_t>(c.seats)) << c.mode << " " << c.limitBird;
        EXPECT_EQ(world.number("SELECT count(*) FROM bird_data WHERE type=13"), c.ofKind13) << c.mode;
        // The target bird of mode 1 sits by the food, where no drawn place lies.
        EXPECT_EQ(world.number("SELECT count(*) FROM bird_data WHERE type=2 AND pos_x=160 AND pos_y=300"),
                  std::string(c.mode) == "1" ? 1 : 0)
            << c.mode;
        // Mode 1 alone names a target kind, here the 2 from clear_terms2; the other modes report
        // 0.
        EXPECT_EQ(stage->targetKind(), std::string(c.mode) == "1" ? 2 : 0) << c.mode;
    }
}

TEST(StageSeating, TheOrdinalCountsOnlyStagesWithBirds) {
    StageWorld world;
    // Stage 4 is the fourth and stage 6 the fifth, so stage 5 is passed over. Stage 10 being the
    // eighth means that one more between 7 and 9 is passed over too.
    for (auto [stageNo, ordinal] : {std::pair{1, 1}, {4, 4}, {6, 5}, {10, 8}}) {
        world.prepareStage(1, stageNo, 0);
        GameLayer* stage = world.open(1, stageNo);
        ASSERT_NE(stage, nullptr) << stageNo;
        EXPECT_EQ(stage->stageOrdinal(), ordinal) << stageNo;
    }
}

}  // namespace

namespace {

// Without a trap, four birds are one over the sum of three and stay, while five are reseated down
// to three; a trap keeps all five. The event stage wants six, so five are reseated up to six. With
// the event bird missing, two birds become the usual three plus one of kind 90.
TEST(StageSeating, ReseatsACrowdWithoutTrapAnEventStageShortOfBirdsOrAMissingEventBird) {
    struct Case {
        const char* name;
        int stored;
        int trap;
        bool eventStage;
        bool eventBird;
        int alive;
        int ofKind90;
    };
    // Stage 1-1 seats three birds (six on the event stage); the event bird of type 1 is of kind 90.
    const Case cases[] = {
        {"crowd without trap", 5, 0, false, false, 3, 0},
        {"one over the sum", 4, 0, false, false, 4, 0},
        {"crowd with a trap", 5, 1, false, false, 5, 0},
        {"event stage short of birds", 5, 1, true, false, 6, 0},
        {"event bird missing", 2, 1, false, true, 4, 1},
    };
    for (const Case& c : cases) {
        StageWorld world;
        world.prepareStage(1, 1, 1, c.trap);
        // The stored birds stand side by side at x = 60, 90, 120 and so on, all of kind 1, so a
        // row of kind 90 can only come from the reseating.
        for (int i = 0; i < c.stored; ++i) world.addBird(1, 1, 1, 60 + 30 * i, 300);
        if (c.eventStage) Util::regEventData(1, 1, 1);
        if (c.eventBird) {
            // The event is registered at the fixed clock's start time and for this very stage, so
            // it is current when the stage opens.
            settings::lastEventRegDate.store(StageWorld::kStart);
            settings::event_appear_time.store(10);
            settings::event_area_no.store(1);
            settings::event_stage_no.store(1);
            settings::event_bird_type.store(1);
        }
        GameLayer* stage = world.open(1, 1);
        ASSERT_NE(stage, nullptr) << c.name;
        // Only live rows are counted, and the layer's list must match them, so the database and
        // the screen agree after a reseating.
        EXPECT_EQ(world.number("SELECT count(*) FROM bird_data WHERE isAlive=1"), c.alive) << c.name;
        EXPECT_EQ(stage->birdList().size(), static_cast<size_t>(c.alive)) << c.name;
        EXPECT_EQ(world.number("SELECT count(*) FROM bird_data WHERE isAlive=1 AND type=90"), c.ofKind90)
            << c.name;
    }
}

}  // namespace
