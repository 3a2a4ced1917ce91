#include "StageFixture.h"
#include "engine/core/Node.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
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
    EXPECT_EQ(Util::toInt(stage->birdList()[0][3]), 1);
    EXPECT_EQ(Util::toInt(stage->birdList()[1][3]), 2);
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
