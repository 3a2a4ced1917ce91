/*
 * Connects the book, the gacha and the shop to the map and the stage through functions stored in
 * MapSeams and StageSeams. Each function receives the asking screen as its argument and captures
 * nothing, so none of them holds on to a screen. The screen also serves as the new layer's
 * OverlayOpener.
 */
#include "game/app/OverlayScreens.h"

#include "game/book/ListLayer.h"
#include "game/gacha/GachaLayer.h"
#include "game/gacha/GachaPrizes.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/shop/KakinLayer.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageSeams.h"

namespace {

constexpr int kShopTag = 987;
constexpr int kShopZ = 1987;
constexpr uint8_t kShopOpacity = 80;

// The shop comes back filled with one of its two menus but without a parent; adding it is left to
// the caller.
KakinLayer* shopPage(OverlayOpener& opener, bool feathersPage) {
    auto* shop = KakinLayer::create(opener);
    if (feathersPage) {
        shop->viewMenus2();
    } else {
        shop->viewMenus();
    }
    return shop;
}

}  // namespace

void settleGachaPrizes() {
    GachaPrizes::settle(nullptr);
}

void installOverlayScreens() {
    auto& map = MapSeams::instance();
    auto& stage = StageSeams::instance();
    // The flag passed to create tells the book and the gacha where they were opened: true on the
    // map, false on the stage.
    map.openBook = [](MapLayer& screen) -> engine::Node* { return ListLayer::create(screen, true); };
    stage.openBook = [](GameLayer& screen) -> engine::Node* { return ListLayer::create(screen, false); };
    map.openGacha = [](MapLayer& screen) -> engine::Node* { return GachaLayer::create(screen, true); };
    stage.openGacha = [](GameLayer& screen) -> engine::Node* { return GachaLayer::create(screen, false); };
    // The stage adds the shop itself; on the map the opener does. The open shop swallows every touch, so
    // no second one can be asked for.
    map.openShop = [](MapLayer& screen, bool feathersPage) {
        KakinLayer* shop = shopPage(screen, feathersPage);
        screen.addChild(shop, kShopZ, kShopTag);
        shop->setOpacity(kShopOpacity);
    };
    stage.openShop = [](GameLayer& screen, bool feathersPage) -> engine::Node* {
        return shopPage(screen, feathersPage);
    };
}
