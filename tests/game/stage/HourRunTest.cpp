#include "StageFixture.h"
#include "game/data/Util.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

// An hour of play on a stage with food: birds arrive, eat, look up, leave and return; the eater count
// stays within its bounds and the database follows every bird.
TEST_F(StageTest, AnHourOnAStageWithFood) {
    world.prepareStage(1, 6, 1);
    GameLayer* stage = world.open(1, 6);
    ASSERT_NE(stage, nullptr);
    int most = 0;
    int flights = 0;
    int looks = 0;
    std::vector<bool> wasFlying(GameLayer::kMaxLiveBirds + 1, false);
    for (int frame = 0; frame < 60 * 3600; ++frame) {
        world.driver().frames(1);
        ASSERT_GE(stage->birdsEatingNow(), 0);
        ASSERT_LE(stage->birdsEatingNow(), 5);
        most = std::max(most, stage->birdsEatingNow());
        for (size_t i = 0; i < stage->birdList().size(); ++i) {
            Birds* bird = stage->bird(static_cast<int>(i) + 1);
            if (!bird) continue;
            if (bird->flying && !wasFlying[i]) ++flights;
            if (bird->lookingUp) ++looks;
            wasFlying[i] = bird->flying;
        }
    }
    EXPECT_GT(most, 0);
    EXPECT_GT(flights, 10);
    EXPECT_GT(looks, 0);
    EXPECT_GT(stage->birdList().size(), 5u);

    // Every bird at rest stands where its row says (the frame clamps heights into 150 ... 400).
    stage->pauseBirds(false);
    world.driver().advance(10);
    int checked = 0;
    for (size_t i = 0; i < stage->birdList().size(); ++i) {
        Birds* bird = stage->bird(static_cast<int>(i) + 1);
        if (!bird || bird->flying || bird->getNumberOfRunningActions() > 1) continue;
        std::string where = " FROM bird_data WHERE no=" + std::to_string(bird->recordNo);
        float x = static_cast<float>(world.number("SELECT pos_x" + where));
        float y = static_cast<float>(std::clamp(world.number("SELECT pos_y" + where), 150, 400));
        EXPECT_NEAR(bird->getPositionX(), x, 1) << i;
        EXPECT_NEAR(bird->getPositionY(), y, 1) << i;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
