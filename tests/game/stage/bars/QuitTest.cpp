/*
 * Opens the stage, sends the Back key through the test driver and checks the confirmation popup
 * that comes up. Yes requests the end of the program, while No takes away only that popup. The
 * cases go from a plain stage to one that already carries a modal layer and an open section, where
 * No must leave both as they were. Nodes are reached by tag paths such as 994/480/460, so
 * renumbering tags in the stage means changing these tests too.
 */
#include "BarsFixture.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/LayerColor.h"
#include "engine/testing/NodeInfo.h"
#include "game/stage/GameLayer.h"

namespace {

TEST_F(BarsTest, BackKeyAsksOnceAndYesEndsTheGame) {
    ASSERT_NE(openStage(), nullptr);
    world.driver().key(engine::KeyCode::Back);
    world.driver().key(engine::KeyCode::Back);
    EXPECT_EQ(world.driver().findAll("994").size(), 1u) << "a second key leaves one popup";
    auto layer = world.driver().info("994");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->localZ, 2994);
    EXPECT_EQ(world.driver().info("994/2100")->frame.value_or(""), "popupF.png");
    EXPECT_EQ(world.driver().info("994/480/460")->frame.value_or(""), "button_yes.png");
    EXPECT_EQ(world.driver().info("994/480/2100")->frame.value_or(""), "button_no.png");
    // Drops the sounds made while the popup opened, so the list compared below holds only what the
    // tap on Yes played.
    world.driver().clearSounds();
    ASSERT_TRUE(world.driver().tapNode("994/480/460"));
    EXPECT_EQ(world.driver().sounds(), std::vector<std::string>{"effect:button55.mp3"});
    EXPECT_TRUE(engine::Director::instance().isEndRequested());
}

TEST_F(BarsTest, NoClosesTheQuitPopupAndReleasesTheBar) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    stage->pauseBirds(false);
    world.driver().key(engine::KeyCode::Back);
    world.driver().clearSounds();
    ASSERT_TRUE(world.driver().tapNode("994/480/2100"));
    EXPECT_EQ(world.driver().sounds(), std::vector<std::string>{"effect:button12.mp3"});
    EXPECT_FALSE(world.driver().find("994"));
    EXPECT_FALSE(stage->isFrozen());
    EXPECT_FALSE(engine::Director::instance().isEndRequested());
    world.driver().key(engine::KeyCode::Back);
    EXPECT_TRUE(world.driver().find("994/480")) << "the key asks again once the popup is gone";
}

TEST_F(BarsTest, NoOverAnotherPopupRemovesOnlyTheQuitPopupAndKeepsTheStageHeld) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    // A section's screen under it: the book, highlighted.
    ASSERT_TRUE(world.driver().tapNode("801/907"));
    world.driver().advance(0.5);
    // And a popup of the stage on its own modal layer, birds held.
    engine::RefPtr<engine::Node> popup = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    stage->addChild(popup.get(), 1994, GameLayer::kModalTag);
    stage->pauseBirds(false);

    world.driver().key(engine::KeyCode::Back);
    ASSERT_TRUE(world.driver().tapNode("994/480/2100"));
    EXPECT_EQ(popup->getParent(), stage) << "the popup below stays";
    // The longer path matters: the layer added above also carries the modal tag, so a search for
    // 994 alone would still find that one.
    EXPECT_FALSE(world.driver().find("994/480"));
    EXPECT_TRUE(stage->isFrozen());
    EXPECT_TRUE(world.driver().find("9802")) << "the open section stays highlighted";
    EXPECT_FALSE(enabled("801/907"));

    popup->removeFromParent();
    world.driver().key(engine::KeyCode::Back);
    ASSERT_TRUE(world.driver().tapNode("994/480/2100"));
    EXPECT_TRUE(world.driver().find("9802")) << "the book is still open";
}

}  // namespace
