/*
 * Checks where arrowView puts the guide pointer, tag 888, for each tutorial step. Depending on the
 * step, the pointer becomes a child of the stage, the trap selection 998 or the popup 994, and
 * some steps lay none. The first test clears old pointers itself to look at each step alone; the
 * other two leave them in place to check that a new pointer replaces the last.
 */
#include <optional>

#include "BarsFixture.h"
#include "engine/core/LayerColor.h"
#include "engine/gfx/Sprite.h"
#include "engine/testing/NodeInfo.h"
#include "game/stage/GameLayer.h"

namespace {

struct PointerCase {
    int step;
    const char* parent;  // tag path of the pointer's parent; "" the stage
    // Relative to the parent; empty when the step must lay no pointer.
    std::optional<engine::Vec2> at;
    float rotation;
    int z;
};

TEST_F(BarsTest, PointersLieWhereTheirStepsPoint) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    engine::RefPtr<engine::Node> selection = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    stage->addChild(selection.get(), 998, GameLayer::kTrapSelectionTag);
    // Two obstacles on the field; the lower tag is the first.
    for (int tag : {882, 880}) {
        auto* stone = engine::Sprite::createSolid(engine::Size(40, 30), engine::Color3B::GRAY);
        stone->setPosition(tag == 880 ? 120 : 200, 220);
        stage->field()->addChild(stone, 10, tag);
    }
    // The stones lie in the field's coordinates while the pointer belongs to the stage, so the
    // expected place is converted first.
    engine::Vec2 stone = stage->field()->convertToWorldSpace({120, 220});
    // Steps 14 and 15 point 30 below the head buttons at x 252 and 297, and steps 46 and 57 point
    // 80 above the first stone. Step 115 lays nothing here because its popup is not open.
    const PointerCase cases[] = {
        {11, "", engine::Vec2(100, 130), 180, 200},
        {48, "", engine::Vec2(100, 130), 180, 200},
        {12, "998", engine::Vec2(85, 300), 180, 1200},
        {13, "998", engine::Vec2(220, 350), 180, 1200},
        {49, "998", engine::Vec2(235, 300), 180, 1200},
        {113, "998", engine::Vec2(160, 284 - 120), 180, 1200},
        {14, "", engine::Vec2(252, 488 - 30), 0, 200},
        {15, "", engine::Vec2(297, 488 - 30), 0, 200},
        {46, "", engine::Vec2(stone.x, stone.y + 80), 180, 200},
        {57, "", engine::Vec2(stone.x, stone.y + 80), 180, 200},
        {115, "", std::nullopt, 0, 0},
        {16, "", std::nullopt, 0, 0},
        {99, "", std::nullopt, 0, 0},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.step);
        // Clears both possible parents, so that a leftover pointer cannot pass for the one of this
        // step.
        stage->removeChildByTag(GameLayer::kPointerTag);
        selection->removeChildByTag(GameLayer::kPointerTag);
        stage->arrowView(c.step);
        std::string path = std::string(c.parent) + (*c.parent ? "/" : "") + "888";
        auto pointer = world.driver().info(path);
        ASSERT_EQ(pointer.has_value(), c.at.has_value());
        if (!c.at) continue;
        EXPECT_EQ(pointer->frame.value_or(""), "guide.png");
        EXPECT_EQ(pointer->position, *c.at);
        EXPECT_FLOAT_EQ(pointer->rotation, c.rotation);
        EXPECT_EQ(pointer->localZ, c.z);
    }
}

TEST_F(BarsTest, OnlyThePointerLaidLastShows) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    stage->arrowView(11);
    stage->arrowView(14);
    // Searches at any depth, so a pointer left under another parent would be counted as well.
    EXPECT_EQ(world.driver().findAll("**/888").size(), 1u);
    EXPECT_EQ(world.driver().info("888")->rotation, 0);
}

TEST_F(BarsTest, TimeSkipPointerOnlyOnItsPopupAndTheClockPointerClosesTheTutorialLayer) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    stage->arrowView(115);
    EXPECT_FALSE(world.driver().find("**/888"));
    // The same step that laid nothing before now finds a popup with the modal tag and attaches its
    // pointer there.
    stage->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 0)), 1994, GameLayer::kModalTag);
    stage->arrowView(115);
    auto pointer = world.driver().info("994/888");
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->position, engine::Vec2(250, 284 - 40));
    EXPECT_FLOAT_EQ(pointer->rotation, -90);
    EXPECT_EQ(pointer->localZ, 200);

    stage->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 0)), 2001, GameLayer::kTutorialTag);
    // Step 15 removes the tutorial layer and moves the pointer from the popup to the stage, so 888
    // is found directly and no longer under 994.
    stage->arrowView(15);
    EXPECT_FALSE(world.driver().find("2001"));
    EXPECT_TRUE(world.driver().find("888"));
    EXPECT_FALSE(world.driver().find("994/888"));
}

}  // namespace
