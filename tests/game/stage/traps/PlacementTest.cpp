#include <string>

#include "TrapFixture.h"
#include "engine/gfx/DrawNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/testing/Driver.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"

namespace {

// Traps 10..12 and 17..18 are used up; the rest go back to stock; the food is used up.
TEST_F(TrapStage, DelTrapsClearsThePlacement) {
    for (int trap : {1, 5, 9, 10, 11, 12, 13, 15, 17, 18, 19, 20}) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, trap);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        s->delTraps();
        bool usedUp = (trap >= 10 && trap <= 12) || trap == 17 || trap == 18;
        EXPECT_EQ(fresh.number("SELECT trap_no FROM stage_data WHERE area_no=1 AND stage_no=1"), 0) << trap;
        EXPECT_EQ(fresh.number("SELECT food_no FROM stage_data WHERE area_no=1 AND stage_no=1"), 0) << trap;
        EXPECT_EQ(fresh.number("SELECT count(*) FROM item_data WHERE item_type=1"), usedUp ? 0 : 1) << trap;
        EXPECT_EQ(fresh.number("SELECT count(*) FROM item_data WHERE item_type=1 AND area_no=0"),
                  usedUp ? 0 : 1)
            << trap;
        EXPECT_EQ(fresh.number("SELECT count(*) FROM item_data WHERE item_type=2"), 0) << trap;
    }
}

// The release clears the placement at once only after the tree-fail lesson and without a rewind
// hourglass, one won after the stage opened included.
TEST_F(TrapStage, TheReleaseClearsThePlacementOnlyWithoutAnHourglass) {
    struct Case {
        bool treeFailSeen;
        bool hourglassBefore;
        bool hourglassAfterOpening;
        bool cleared;
    };
    const Case cases[] = {{false, false, false, false},
                          {true, false, false, true},
                          {true, true, false, false},
                          {true, false, true, false}};
    for (const Case& c : cases) {
        StageWorld fresh;
        settings::isTreeFailView.store(c.treeFailSeen);
        fresh.prepareStage(1, 1, 1, 1);
        if (c.hourglassBefore) Util::regItemData(3, 3);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        if (c.hourglassAfterOpening) Util::regItemData(3, 3);
        s->doTrap_1();
        ASSERT_TRUE(s->isTrapSprung());
        EXPECT_EQ(fresh.number("SELECT trap_no FROM stage_data WHERE area_no=1 AND stage_no=1"),
                  c.cleared ? 0 : 1);
        EXPECT_EQ(s->ownsRewindHourglass(), c.hourglassBefore || c.hourglassAfterOpening);
    }
}

// Trap 0, and a type outside 1..8, build nothing after the clean-up.
TEST_F(TrapStage, NoTrapOrAnUnknownTypeBuildsNothing) {
    ASSERT_NE(openTrap(1), nullptr);
    ASSERT_NE(stage->field()->getChildByTag(500), nullptr);
    world.exec("UPDATE trap_about SET type=9 WHERE no=1");
    stage->initTrapSet();
    world.driver().frames(1);
    for (int tag = 500; tag <= 511; ++tag) EXPECT_EQ(stage->field()->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(stage->builtTrapType(), 0);
    stage->doTrap_1();
    EXPECT_FALSE(stage->isTrapSprung());

    StageWorld empty;
    empty.prepareStage(1, 2, 1, 0);
    GameLayer* s = empty.open(1, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->field()->getChildByTag(500), nullptr);
    s->initTrapSet();
    EXPECT_EQ(s->builtTrapType(), 0);
}

// The net's ropes are drawn when it is built and follow the falling weight only during the release.
TEST_F(TrapStage, TheNetHangsOnItsRopeDuringTheRelease) {
    ASSERT_NE(openTrap(10), nullptr);
    auto* net = stage->field()->getChildByTag(500);
    auto* weight = stage->field()->getChildByTag(508);
    auto* rope = stage->field()->getChildByTag<engine::DrawNode>(599);
    ASSERT_TRUE(net && weight && rope);
    size_t drawn = rope->getShapeCount();
    EXPECT_GT(drawn, 0u);
    EXPECT_GT(stage->field()->getChildByTag<engine::DrawNode>(598)->getShapeCount(), 0u);
    // Standing, the frame neither moves the net nor redraws its rope.
    world.driver().advance(0.5);
    EXPECT_FLOAT_EQ(net->getPositionY(), 120);
    EXPECT_EQ(rope->getShapeCount(), drawn);
    stage->doTrap_4();
    world.driver().advance(0.6);
    EXPECT_LT(weight->getPositionY(), 360);
    // The net follows the weight of the frame before: the physics step comes after the drawing.
    EXPECT_NEAR(net->getPositionY(), 480 - weight->getPositionY(), 8);
    EXPECT_GT(net->getPositionY(), 150);
    EXPECT_FLOAT_EQ(net->getPositionX(), 150);
}

// The finger hint per type, once its type was never sprung; the seesaw and box pages once.
TEST_F(TrapStage, HintsShowUntilTheTypeWasFirstSprung) {
    struct Case {
        int trap;
        bool finger;
    };
    const Case cases[] = {{1, true},   {5, true},  {7, true},  {10, false},
                          {13, false}, {15, true}, {17, true}, {19, false}};
    for (const Case& c : cases) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, c.trap);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->field()->getChildByTag(555) != nullptr, c.finger) << c.trap;
        if (!c.finger || c.trap == 13) continue;
        release(s, c.trap);
        EXPECT_EQ(s->field()->getChildByTag(555), nullptr) << c.trap;
        s->trapRearmed();
        s->initTrapSet();
        EXPECT_EQ(s->field()->getChildByTag(555), nullptr) << c.trap;
    }
    StageWorld first;
    settings::step_no.store(1);
    first.prepareStage(1, 1, 1, 1);
    GameLayer* s = first.open(1, 1);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->field()->getChildByTag(555), nullptr);
    EXPECT_FALSE(s->field()->getChildByTag(555)->isVisible());
}

TEST_F(TrapStage, SeesawAndBoxPagesAreMarkedSeenOnce) {
    ASSERT_NE(openTrap(13), nullptr);
    EXPECT_FALSE(settings::isViewFirstTrap_5.get());
    world.driver().advance(1.1);
    EXPECT_TRUE(settings::isViewFirstTrap_5.get());
    StageWorld box;
    box.prepareStage(1, 1, 1, 15);
    ASSERT_NE(box.open(1, 1), nullptr);
    EXPECT_TRUE(settings::isFirstTrap6View.get());
}

}  // namespace
