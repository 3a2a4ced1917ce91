/*
 * Registers functions rather than finished scenes, so a screen is built when its maker is called.
 * This is where the screen keys meet the concrete layers.
 */
#include "game/app/SceneMakers.h"

#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/net/IntroLayer.h"
#include "game/partner/SendAppInfoLayer.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/ui/SceneSeams.h"

void installSceneMakers() {
    using scene_seams::Screen;
    scene_seams::install(Screen::Title, &IntroLayer::createScene);
    scene_seams::install(Screen::Map, &MapLayer::createScene);
    scene_seams::install(Screen::Stage, &GameLayer::createScene);
    scene_seams::install(Screen::PartnerCheck, &SendAppInfoLayer::createScene);
    // The map receives the bird as a plain engine::Node.
    MapSeams::instance().eventBird = [](int kind) -> engine::Node* { return Birds::create(kind); };
}
