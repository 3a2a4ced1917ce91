#include "BarsFixture.h"

#include "engine/core/Node.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"
#include "game/ui/MenuBadges.h"

GameLayer* BarsTest::openStage(int area, int stage) {
    world.prepareStage(area, stage, 0);
    return world.open(area, stage);
}

void BarsTest::catchKinds(const std::vector<int>& kinds) {
    for (int kind : kinds) {
        Util::regData(StageWorld::kStart, kind, 1, 1, 100, 200, 1);
        Util::delBird(world.number("SELECT max(no) FROM bird_data"), 1);
    }
}

engine::Node* BarsTest::badgeLabel(int index) {
    engine::Node* badge = world.driver().find(std::to_string(MenuBadges::kTagBase + index));
    return badge && !badge->getChildren().empty() ? badge->getChildren().front() : nullptr;
}
