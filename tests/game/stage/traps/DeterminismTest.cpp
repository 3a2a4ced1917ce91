#include <string>

#include "PlayDigest.h"
#include "TrapFixture.h"
#include "engine/gfx/Sprite.h"
#include "engine/testing/Driver.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/GameLayer.h"

namespace {

// One run in a fresh data folder: birds at the food, the trap's gesture, the release to its handover
// and half a second more; the digest of what it left.
std::string run(int trap) {
    StageWorld world;
    settings::isTreeFailView.store(true);
    world.prepareStage(1, 1, 1, trap);
    for (int i = 0; i < 8; ++i) world.addBird(1, 1, 1 + i % 2, 100 + 15 * i, 155 + 5 * (i % 4));
    GameLayer* stage = world.open(1, 1);
    if (!stage) return "no stage";
    world.driver().advance(1);
    makeGesture(world, stage, trap);
    framesToHandover(world, stage);
    world.driver().advance(0.5);
    return playDigest(world.path(), stage->field());
}

// Per type, the same seeds and touches in two fresh data folders leave the same state behind.
TEST(TrapDeterminism, TheSameTouchesLeaveTheSameStateBehind) {
    for (int trap : {1, 5, 7, 10, 13, 15, 17, 19}) {
        std::string first = run(trap);
        std::string second = run(trap);
        EXPECT_EQ(first, second) << "trap " << trap;
        EXPECT_NE(first, "no stage") << "trap " << trap;
    }
}

}  // namespace
