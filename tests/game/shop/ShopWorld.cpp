/*
 * Sets up the host, the overlays and stage 1-1 for shop tests and reaches the shop through a tap
 * on the screen. A test opens a screen first, because openShop searches the children of the
 * running scene's main layer. A restart then renews the settings and the host on the same data
 * folder, leaving the world's files in place.
 */
#include "ShopWorld.h"

#include <algorithm>

#include "engine/svc/SettingsStore.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/Menu.h"
#include "game/app/GameSession.h"
#include "game/app/OverlayScreens.h"
#include "game/host/AppPlatform.h"
#include "game/host/UrlOpener.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/shop/KakinLayer.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageSeams.h"
#include "game/ui/CounterBar.h"

ShopWorld::ShopWorld() {
    UrlOpener::setProgram("");
    AppPlatform::startHost();
    installOverlayScreens();
    world.prepareStage(1, 1, 0);
}

OverlayOpener& ShopWorld::openMap() {
    world.driver().runScene(MapLayer::createScene());
    world.driver().frames(1);
    onMap_ = true;
    return *dynamic_cast<MapLayer*>(world.driver().runningScene()->getMainLayer());
}

OverlayOpener& ShopWorld::openStage() {
    onMap_ = false;
    return *world.open(1, 1);
}

// Looks for a menu whose single child has the plus tag and taps the middle of its box. With no
// such menu nothing is tapped, and the result is null unless a shop was already open.
KakinLayer* ShopWorld::openShop(bool feathersPage) {
    // The head bar's plus button: the only child tagged so of a menu straight on the screen.
    int plus = feathersPage ? CounterBar::kFeatherPlusTag : CounterBar::kEggPlusTag;
    engine::Node* main = world.driver().runningScene()->getMainLayer();
    for (engine::Node* child : main->getChildren()) {
        engine::Node* button = dynamic_cast<engine::Menu*>(child) ? child->getChildByTag(plus) : nullptr;
        if (!button || child->getChildren().size() != 1) continue;
        engine::Rect box = engine::testing::NodeInfo::of(button).worldBoundingBox;
        world.driver().tap({box.getMidX(), box.getMidY()});
        world.driver().advance(0.5);
        break;
    }
    return shop();
}

KakinLayer* ShopWorld::shop() {
    return dynamic_cast<KakinLayer*>(world.driver().find("987"));
}

// The store is closed before it is opened again, so values come from the file and not from memory.
void ShopWorld::restart() {
    auto& store = engine::SettingsStore::instance();
    store.close();
    store.open(world.path() + GameSession::kSettingsFile);
    AppPlatform::startHost();
}

std::string ShopWorld::text(const std::string& path) {
    auto shown = world.driver().info(path);
    return shown ? shown->text.value_or("") : "<none>";
}

int ShopWorld::effects(const std::string& name) {
    const auto& sounds = world.driver().sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), "effect:" + name));
}
