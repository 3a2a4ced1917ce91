#include "TrapFixture.h"

#include "PlayGestures.h"
#include "engine/core/Node.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapTags.h"
#include "game/stage/TrapTraits.h"

GameLayer* TrapStage::openTrap(int trap, const Flock& birds, int food) {
    world.prepareStage(1, 1, food, trap);
    for (const auto& [kind, at] : birds)
        world.addBird(1, 1, kind, static_cast<int>(at.x), static_cast<int>(at.y));
    stage = world.open(1, 1);
    return stage;
}

void makeGesture(StageWorld& world, GameLayer* stage, int trap) {
    // The load check has no touch of its own: it runs as the tipped tray would run it.
    if (trap_traits::gestureType(trap) == 5)
        stage->doTrap_5();
    else
        play::springTrap(world.driver(), trap);
}

bool TrapStage::released() const {
    return stage->isTrapSprung() && stage->getChildByTag(trap_tag::kReleaseModal) != nullptr;
}

void release(GameLayer* stage, int trap) {
    // A switch: calls through a table of member pointers crashed in the sanitizer build.
    switch (trap_traits::gestureType(trap)) {
        case 1:
            return stage->doTrap_1();
        case 2:
            return stage->doTrap_2();
        case 3:
            return stage->doTrap_3();
        case 4:
            return stage->doTrap_4();
        case 5:
            return stage->doTrap_5();
        case 6:
            return stage->doTrap_6();
        case 7:
            return stage->doTrap_7();
        case 8:
            return stage->doTrap_8();
    }
}

int framesToHandover(StageWorld& world, GameLayer* stage) {
    int before = stage->trapHandovers();
    int frames = 0;
    while (stage->trapHandovers() == before && frames < 600) {
        world.driver().frames(1);
        ++frames;
    }
    return frames;
}
