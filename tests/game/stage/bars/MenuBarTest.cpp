/*
 * Checks the menu bar 801 and its sections 905 to 909. A press disables the whole bar, and shortly
 * afterwards the section acts: 905 fades to the map, the others put a screen over the stage,
 * highlight their item and disable it until that screen closes. The screens come from the
 * StageSeams recorders, so calls shows which opener ran and with what flag. The last test sends
 * the same press from an item in a popup instead of the bar.
 */
#include "BarsFixture.h"
#include "engine/core/LayerColor.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageSeams.h"

namespace {

std::string item(int tag) {
    return "801/" + std::to_string(tag);
}

// Highlights are numbered like the sections, counted from the map item: 905 gives the base tag
// itself, 906 the base plus 1.
std::string highlight(int tag) {
    return std::to_string(GameLayer::kHighlightTagBase + tag - GameLayer::kMapItemTag);
}

TEST_F(BarsTest, MenuBarSitsLowOnTheTallScreenWithFiveSections) {
    ASSERT_NE(openStage(), nullptr);
    auto bar = world.driver().info("801");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->localZ, 1100);
    EXPECT_EQ(bar->position, engine::Vec2(160, 84));
    float left = 0;
    for (int tag = 905; tag <= 909; ++tag) {
        SCOPED_TRACE(tag);
        auto section = world.driver().info(item(tag));
        ASSERT_TRUE(section);
        EXPECT_EQ(section->worldPosition.y, 84);
        // The first section has no left neighbour; from 906 on, each must begin exactly where the
        // previous one ended.
        if (tag > 905) {
            EXPECT_FLOAT_EQ(section->worldBoundingBox.getMinX(), left) << "no spacing";
        }
        left = section->worldBoundingBox.getMaxX();
    }
    EXPECT_FALSE(logged("missing"));
}

// Expects three stages in time: the bar locked at once, still locked with nothing opened at 0.3 s,
// and unlocked with the screen open at 0.5 s.
TEST_F(BarsTest, EachSectionOpensItsScreenAtItsTagAfterThePressAndReturnsFromIt) {
    struct Case {
        int tag;
        const char* call;
        // Serves as both the tag and the depth of the overlay.
        int overlayTag;
        uint8_t opacity;
        bool frozen;
        // Whether the stage adds its own return button, 3400/3401, to the overlay.
        bool withReturn;
    };
    const Case cases[] = {
        {906, "trap selection", 998, 255, false, false},
        {907, "book", 999, 80, false, true},
        {908, "gacha", 997, 255, true, true},
        {909, "options", 996, 255, false, true},
    };
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        calls.clear();
        world.driver().clearSounds();
        ASSERT_TRUE(world.driver().tapNode(item(c.tag)));
        EXPECT_EQ(world.driver().sounds(), std::vector<std::string>{"effect:button55.mp3"});
        EXPECT_FALSE(enabled("801"));
        world.driver().advance(0.3);
        EXPECT_FALSE(enabled("801")) << "disabled until the section acts";
        EXPECT_TRUE(calls.empty());
        world.driver().advance(0.2);
        EXPECT_TRUE(enabled("801"));
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        auto overlay = world.driver().info(std::to_string(c.overlayTag));
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->localZ, c.overlayTag);
        EXPECT_EQ(overlay->opacity, c.opacity);
        EXPECT_EQ(stage->isFrozen(), c.frozen);
        // Just the open section is disabled and highlighted; the others stay usable so that the
        // player can switch directly. 905 is left out because it opens no overlay.
        for (int other = 906; other <= 909; ++other) {
            EXPECT_EQ(enabled(item(other)), other != c.tag) << other;
            EXPECT_EQ(world.driver().find(highlight(other)) != nullptr, other == c.tag) << other;
        }
        auto mark = world.driver().info(highlight(c.tag));
        EXPECT_EQ(mark->localZ, 1150);
        EXPECT_EQ(mark->worldPosition, world.driver().info(item(c.tag))->worldPosition);
        // The picture number is the tag minus 904, so 906 uses button_main2_2.png and 909
        // button_main5_2.png.
        EXPECT_EQ(mark->frame.value_or(""), "button_main" + std::to_string(c.tag - 904) + "_2.png");

        std::string back = std::to_string(c.overlayTag) + "/3400/3401";
        ASSERT_EQ(world.driver().find(back) != nullptr, c.withReturn);
        if (c.withReturn) {
            EXPECT_EQ(world.driver().info(back)->worldPosition, engine::Vec2(26, 139));
            world.driver().tap({26, 139});
            world.driver().advance(0.5);
        } else {
            // The trap selection gets no return button, so the test closes it itself: first the
            // layers are removed, then the menu items are refreshed. The state checked below must
            // match that after a return button.
            stage->delMyLayers();
            stage->refreshMenuBtn();
        }
        EXPECT_FALSE(world.driver().find(std::to_string(c.overlayTag)));
        EXPECT_FALSE(world.driver().find(highlight(c.tag)));
        EXPECT_TRUE(enabled(item(c.tag)));
        EXPECT_FALSE(stage->isFrozen());
    }
}

// Switching from the book to the options must leave nothing of the book behind, and its item has
// to become usable again.
TEST_F(BarsTest, ASectionPressedOverAnotherReplacesItsScreenAndHighlight) {
    ASSERT_NE(openStage(), nullptr);
    ASSERT_TRUE(world.driver().tapNode(item(907)));
    world.driver().advance(0.5);
    ASSERT_TRUE(world.driver().tapNode(item(909)));
    world.driver().advance(0.5);
    EXPECT_FALSE(world.driver().find("999"));
    EXPECT_TRUE(world.driver().find("996"));
    EXPECT_FALSE(world.driver().find(highlight(907)));
    EXPECT_TRUE(world.driver().find(highlight(909)));
    EXPECT_TRUE(enabled(item(907)));
}

TEST_F(BarsTest, TheMapSectionFadesToTheMap) {
    ASSERT_NE(openStage(), nullptr);
    ASSERT_TRUE(world.driver().tapNode(item(905)));
    // The stage is still the main layer 0.4 s after the tap; by 1.7 s the fade has brought in the
    // map.
    world.driver().advance(0.4);
    EXPECT_EQ(world.driver().mainLayerType(), "GameLayer");
    world.driver().advance(1.3);
    EXPECT_EQ(world.driver().mainLayerType(), "MapLayer");
}

TEST_F(BarsTest, ASectionWithoutItsScreenLeavesTheBarUsable) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    // Unset after the stage is open, so the press itself meets the empty opener. The bar must
    // unlock, and the gacha must leave neither highlight nor freeze behind.
    StageSeams::instance().openGacha = nullptr;
    ASSERT_TRUE(world.driver().tapNode(item(908)));
    world.driver().advance(0.5);
    EXPECT_TRUE(logged("no gacha"));
    EXPECT_FALSE(world.driver().find("997"));
    EXPECT_TRUE(enabled("801"));
    EXPECT_TRUE(enabled(item(908)));
    EXPECT_FALSE(world.driver().find(highlight(908)));
    EXPECT_FALSE(stage->isFrozen());
}

// The after-catch popup passes its own item, tagged 906, to pushMenuBtn.
engine::Node* afterCatchStandIn(GameLayer* stage) {
    auto* popup = engine::LayerColor::create(engine::Color4B(90, 90, 90, 255));
    auto* choice =
        engine::MenuItemSprite::create(engine::LayerColor::create(engine::Color4B::WHITE, 80, 30), nullptr,
                                       [stage](engine::Ref* sender) { stage->pushMenuBtn(sender); });
    // Carries the tag of the bar's trap item, so pushMenuBtn has to tell the two apart by
    // something other than the tag.
    choice->setTag(GameLayer::kTrapItemTag);
    auto* menu = engine::Menu::create(choice);
    popup->addChild(menu, 1, 5);
    stage->addChild(popup, 1290, GameLayer::kAfterCatchTag);
    return popup;
}

TEST_F(BarsTest, TheAfterCatchChoiceClosesOnlyItsOwnPopupAndOpensTheSelectionFromIt) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    // Both popups have the same tag, and the one not pressed is added first, so a removal by tag
    // could take the wrong one. The RefPtrs keep both alive, which allows getParent to be read
    // after removal.
    engine::RefPtr<engine::Node> other = afterCatchStandIn(stage);
    engine::RefPtr<engine::Node> own = afterCatchStandIn(stage);
    auto* choice = static_cast<engine::MenuItem*>(own->getChildByTag(5)->getChildren().front());
    world.driver().clearSounds();
    // Activated directly, because the two popups overlap and a tap could reach the other one.
    choice->activate();
    EXPECT_EQ(world.driver().sounds(), std::vector<std::string>{"effect:button35.mp3"});
    EXPECT_FALSE(static_cast<engine::Menu*>(own->getChildByTag(5))->isEnabled());
    EXPECT_FLOAT_EQ(choice->getScale(), 1.1f);
    world.driver().advance(0.25);
    // The popup is still attached at 0.25 s and gone by 0.35 s; the selection has opened by 0.55
    // s.
    EXPECT_EQ(own->getParent(), stage);
    world.driver().advance(0.1);
    EXPECT_EQ(own->getParent(), nullptr) << "the sender's popup goes after 0.3 s";
    EXPECT_EQ(other->getParent(), stage) << "never a popup found by its tag";
    world.driver().advance(0.2);
    EXPECT_EQ(calls, std::vector<std::string>{"trap selection after catch"});
    EXPECT_TRUE(world.driver().find(highlight(906)));
    // The bar's own trap item is marked as open too, although the press came from the popup.
    EXPECT_FALSE(enabled(item(906)));
}

}  // namespace
