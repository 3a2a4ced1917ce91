/*
 * Checks what the stage's tutorialView does with a step number: remove the overlay, lay the guide
 * pointer, show a text page, or show the notice of a lent trap. The first two tests call it
 * directly for many steps; the others come to it through the mission button or the help check and
 * tap on from there. The overlay count is the common measure, since a step must neither leave the
 * tapped page standing nor pile a second one on top.
 */
#include "TutorialWorld.h"
#include "engine/gfx/Sprite.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/GameLayer.h"
#include "game/tutorial/TutorialLayer.h"

using StageDispatcher = TutorialWorld;

namespace {

std::string picturePath() {
    return "2001/2000/" + std::to_string(TutorialLayer::kPictureTag);
}
std::string namePath() {
    return "2001/2000/" + std::to_string(TutorialLayer::kNameTag);
}

}  // namespace

TEST_F(StageDispatcher, EndsLaysPointersOrShowsPagesAndNeverLeavesTheTappedOverlay) {
    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    for (int end : {16, 18, 19, 21, 27, 35, 36, 41, 47, 50, 58}) {
        // Puts up the page before the end step, 15 for step 16, so there is an overlay to remove;
        // without it a count of 0 would prove nothing.
        stage->showTutorialPage(end - 1);
        stage->tutorialView(end);
        EXPECT_EQ(overlays(), 0) << end;
    }
    // Pointer steps lay the pointer and no page; 12, 13 and 49 on the trap selection (a stand-in).
    stage->addChild(engine::Node::create(), 1998, GameLayer::kTrapSelectionTag);
    // The pointer of step 14 is placed relative to this button, 30 below it and unrotated, so its
    // expected position is read from the running stage. The other steps have fixed positions and a
    // rotation of 180.
    engine::Vec2 mission = driver().info("915/916")->worldPosition;
    struct Pointer {
        int step;
        const char* path;
        engine::Vec2 at;
        float rotation;
    };
    // The path also tells the parent: 888 lies on the stage itself, 998/888 on the trap selection
    // added above.
    for (const Pointer& p :
         {Pointer{11, "888", {100, 130}, 180}, Pointer{48, "888", {100, 130}, 180},
          Pointer{12, "998/888", {85, 300}, 180}, Pointer{13, "998/888", {220, 350}, 180},
          Pointer{49, "998/888", {235, 300}, 180}, Pointer{14, "888", {mission.x, mission.y - 30}, 0}}) {
        stage->showTutorialPage(p.step - 1);
        stage->tutorialView(p.step);
        EXPECT_EQ(overlays(), 0) << p.step;
        auto pointer = driver().info(p.path);
        ASSERT_TRUE(pointer) << p.step;
        EXPECT_EQ(pointer->frame.value_or(""), "guide.png");
        EXPECT_EQ(pointer->position, p.at) << p.step;
        EXPECT_EQ(pointer->rotation, p.rotation) << p.step;
    }
    for (int text : {3, 10, 17, 22, 25, 26, 29, 37, 40, 55}) {
        stage->tutorialView(text);
        // The page of the previous number is still up when the next one is asked for, so a count
        // of 1 shows that it was replaced and not covered.
        EXPECT_EQ(overlays(), 1) << text;
        EXPECT_EQ(page(), TutorialLayer::pageText(text)) << text;
        // Two empty strings would pass the comparison above, so the text itself must not be empty.
        EXPECT_FALSE(page().empty()) << text;
    }
}

TEST_F(StageDispatcher, TheLentTrapNoticeNamesAndScalesTheTrapAndItsOkClosesIt) {
    struct Case {
        int trap;
        const char* name;
        float scale;
    };
    // The picture is scaled by trap: 4 and 11 at 0.36, 12 at 0.3, and 13 and 1 at 0.4.
    for (const Case& c :
         {Case{4, "大きなかご", 0.36f}, Case{11, "じょうぶなあみ", 0.36f}, Case{12, "さいきょうのあみ", 0.3f},
          Case{13, "シーソー皿", 0.4f}, Case{1, "竹かご", 0.4f}}) {
        // The seesaw's own first-use notice waits for its first build; it is not the one under test.
        settings::isViewFirstTrap_5.store(true);
        GameLayer* stage = openStage(1, 2, 0, c.trap);
        ASSERT_TRUE(stage);
        // Both steps must show the same notice, and its OK must close it each time.
        for (int step : {33, 34}) {
            stage->tutorialView(step);
            ASSERT_EQ(overlays(), 1) << c.trap;
            EXPECT_EQ(driver().info(kPanel)->frame.value_or(""), "popupE.png");
            char picture[32];
            // The number is padded to two digits, so trap 4 gives trap04_1.png.
            std::snprintf(picture, sizeof picture, "trap%02d_1.png", c.trap);
            EXPECT_EQ(driver().info(picturePath())->frame.value_or(""), picture);
            EXPECT_FLOAT_EQ(driver().info(picturePath())->scaleX, c.scale) << c.trap;
            EXPECT_EQ(driver().info(namePath())->text.value_or(""), c.name);
            EXPECT_EQ(
                driver().info("2001/2000/" + std::to_string(TutorialLayer::kNoteTag))->text.value_or(""),
                "貸してもらった");
            tapPage();
            EXPECT_EQ(overlays(), 0) << c.trap << " " << step;
        }
    }
}

TEST_F(StageDispatcher, PageFourteenOpensFromTheMissionButtonOnlyInTheFirstPlayWithATrap) {
    struct Case {
        int stage;
        int stepNo;
        int trap;
        bool shown;
    };
    // Only the first case has both step 1 and a trap laid. The second lacks the trap, and the last
    // two have the trap but step 14 or 0.
    for (const Case& c :
         {Case{1, 1, 1, true}, Case{2, 1, 0, false}, Case{3, 14, 1, false}, Case{4, 0, 1, false}}) {
        settings::step_no.store(c.stepNo);
        GameLayer* stage = openStage(1, c.stage, 1, c.trap);
        ASSERT_TRUE(stage);
        // Page 13's tap leaves the pointer at the mission button.
        stage->tutorialView(14);
        // The pointer has to be there before the tap, or its absence afterwards would say nothing.
        ASSERT_TRUE(driver().find("888"));
        ASSERT_TRUE(driver().tapNode("915/916"));
        driver().advance(0.5);
        EXPECT_EQ(overlays(), c.shown ? 1 : 0) << c.stepNo << " " << c.trap;
        // The pointer goes only together with the opening of page 14; in the other cases it stays
        // at the button.
        EXPECT_EQ(driver().find("888") == nullptr, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(page(), TutorialLayer::pageText(14));
        // Then the gift of page 15, the first play's step 14, and the pointer at the clock.
        tapPage();
        EXPECT_EQ(driver().info(namePath())->text.value_or(""), "砂時計");
        // The step has changed from 1 to 14 while the gift is still on show, before its OK is
        // tapped.
        EXPECT_EQ(settings::step_no.get(), 14);
        tapPage();
        EXPECT_EQ(overlays(), 0);
        engine::Vec2 clock = driver().info("905/906")->worldPosition;
        ASSERT_TRUE(driver().info("888"));
        EXPECT_EQ(driver().info("888")->position, engine::Vec2(clock.x, clock.y - 30));
    }
}

TEST_F(StageDispatcher, OnlyTheFirstNoticeOfALentSeesawBuildsIt) {
    // The lent trap is set to 13, the seesaw, and three failures are stored, both before the stage
    // opens, so that the help check finds them.
    exec("UPDATE stage_about SET help_trap_no = 13 WHERE area_no = 1 AND stage_no = 2");
    settings::fail_(1, 2).store(3);
    GameLayer* stage = openStage(1, 2);
    ASSERT_TRUE(stage);
    driver().advance(0.2);
    // The help check lent the seesaw and shows page 33; its tap leads to the notice.
    ASSERT_TRUE(stage->isHelpTrapPending());
    EXPECT_EQ(page(), TutorialLayer::pageText(33));
    // Node 500 is the built trap. It must be missing while the seesaw is only lent, and neither
    // page 33 nor the notice may build it before the OK.
    EXPECT_EQ(driver().find("**/500"), nullptr);
    tapPage();
    EXPECT_EQ(driver().info(namePath())->text.value_or(""), "シーソー皿");
    tapPage();
    // The OK both ends the pending state and builds the trap. The later notice looks the same but
    // finds nothing pending.
    EXPECT_FALSE(stage->isHelpTrapPending());
    engine::Node* built = driver().find("**/500");
    ASSERT_TRUE(built);
    // A second after its build the seesaw's first use shows the same notice; its OK builds nothing.
    driver().advance(1.0);
    ASSERT_EQ(overlays(), 1);
    EXPECT_EQ(driver().info(namePath())->text.value_or(""), "シーソー皿");
    tapPage();
    EXPECT_EQ(overlays(), 0);
    // Compares the node itself, not just its presence, because a second build would also leave a
    // node 500 on the field.
    EXPECT_EQ(driver().find("**/500"), built);
}
