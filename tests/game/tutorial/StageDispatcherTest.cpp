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
        stage->showTutorialPage(end - 1);
        stage->tutorialView(end);
        EXPECT_EQ(overlays(), 0) << end;
    }
    // Pointer steps lay no page.
    for (int pointer : {11, 12, 13, 14, 48, 49}) {
        stage->showTutorialPage(pointer - 1);
        stage->tutorialView(pointer);
        EXPECT_EQ(overlays(), 0) << pointer;
    }
    for (int text : {3, 10, 17, 22, 25, 26, 29, 37, 40, 55}) {
        stage->tutorialView(text);
        EXPECT_EQ(overlays(), 1) << text;
        EXPECT_EQ(page(), TutorialLayer::pageText(text)) << text;
        EXPECT_FALSE(page().empty()) << text;
    }
}

TEST_F(StageDispatcher, TheLentTrapNoticeNamesAndScalesTheTrapAndItsOkClosesIt) {
    struct Case {
        int trap;
        const char* name;
        float scale;
    };
    for (const Case& c :
         {Case{4, "大きなかご", 0.36f}, Case{11, "じょうぶなあみ", 0.36f}, Case{12, "さいきょうのあみ", 0.3f},
          Case{13, "シーソー皿", 0.4f}, Case{1, "竹かご", 0.4f}}) {
        GameLayer* stage = openStage(1, 2, 0, c.trap);
        ASSERT_TRUE(stage);
        for (int step : {33, 34}) {
            stage->tutorialView(step);
            ASSERT_EQ(overlays(), 1) << c.trap;
            EXPECT_EQ(driver().info(kPanel)->frame.value_or(""), "popupE.png");
            char picture[32];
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
    for (const Case& c :
         {Case{1, 1, 1, true}, Case{2, 1, 0, false}, Case{3, 14, 1, false}, Case{4, 0, 1, false}}) {
        settings::step_no.store(c.stepNo);
        GameLayer* stage = openStage(1, c.stage, 1, c.trap);
        ASSERT_TRUE(stage);
        stage->tutorialView(14);
        auto* pointer = engine::Sprite::create();
        stage->addChild(pointer, 200, 888);
        stage->clearTermsOpened();
        EXPECT_EQ(overlays(), c.shown ? 1 : 0) << c.stepNo << " " << c.trap;
        EXPECT_EQ(driver().find("888") == nullptr, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(page(), TutorialLayer::pageText(14));
        // Then the gift of page 15 and the first play's step 14.
        tapPage();
        EXPECT_EQ(driver().info(namePath())->text.value_or(""), "砂時計");
        EXPECT_EQ(settings::step_no.get(), 14);
    }
}
