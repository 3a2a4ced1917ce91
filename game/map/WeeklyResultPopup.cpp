/*
 * Shows the player's two weekly places with their prizes and pays them on OK. Opening reads the
 * stored places, and the constructor turns them into one Prize, which then serves the guide
 * picture, the rows, the encouragement line and the payment, so the amounts shown are the amounts
 * paid. OK marks the result as taken, pays or flushes, and only then closes the popup and hands
 * the map on to the weekly ranking.
 */
#include "game/map/WeeklyResultPopup.h"

#include <cstdio>

#include "common/TextFormat.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/map/WeeklyPrizes.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/PopupPanel.h"
#include "game/ui/UiText.h"

namespace {

constexpr float kPayDelay = 0.4f;
const engine::Color4B kInk(84, 56, 71, 255);

}  // namespace

WeeklyResultPopup::Prize WeeklyResultPopup::prizeFor(int pointPlace, int shipmentPlace) {
    Prize p;
    p.pointEggs = WeeklyPrizes::eggsFor(pointPlace);
    p.shipmentEggs = WeeklyPrizes::eggsFor(shipmentPlace);
    p.best = WeeklyPrizes::bestPlace(pointPlace, shipmentPlace);
    if (p.pointEggs + p.shipmentEggs == 0) p.feathers = WeeklyPrizes::feathersFor(pointPlace, shipmentPlace);
    // The first match wins, so the ranges must stay in rising order. The lower bound keeps best 0,
    // meaning no place, out of the upper lines.
    if (p.best >= 1 && p.best <= 3) {
        p.line = 1;
    } else if (p.best >= 1 && p.best <= 10) {
        p.line = 2;
    } else if (p.best >= 1 && p.best <= 50) {
        p.line = 3;
    } else if ((p.best >= 1 && p.best <= 100) || p.feathers > 0) {
        p.line = 4;
    } else {
        p.line = 5;
    }
    return p;
}

const std::string& WeeklyResultPopup::encouragement(int line) {
    static const std::string lines[] = {"上位入賞おめでとうございます！", "凄い！今週も頑張ってね！",
                                        "今週も目指せ！上位入賞！！", "今週はより上位を目指そう！",
                                        "今週は入賞目指して頑張ってね"};
    // A line outside 1..5 falls back to index 4, the last text, so the lookup stays inside the
    // array.
    return lines[line >= 1 && line <= 5 ? line - 1 : 4];
}

WeeklyResultPopup* WeeklyResultPopup::open(MapLayer& map) {
    // The tag doubles as the z-order below and as the mark of an open popup, which keeps the map
    // to one at a time.
    if (map.getChildByTag(kTag)) return nullptr;
    auto* popup = engine::makeAutoreleased<WeeklyResultPopup>(map, settings::point_rank.get(),
                                                              settings::shipment_rank.get());
    map.addChild(popup, kTag, kTag);
    return popup;
}

WeeklyResultPopup::WeeklyResultPopup(MapLayer& map, int pointPlace, int shipmentPlace)
    : map_(map),
      pointPlace_(pointPlace),
      shipmentPlace_(shipmentPlace),
      prize_(prizeFor(pointPlace, shipmentPlace)) {}

bool WeeklyResultPopup::init() {
    ModalLayer::init();
    engine::Sprite* panel = addPoppingPanel(*this, "popupB.png", kPanelTag);
    engine::Size size = panel->getContentSize();
    auto* ribbon = frameSprite("ribbon_result.png");
    ribbon->setPosition(size.width / 2, size.height + 10);
    panel->addChild(ribbon, 2);
    auto* guide = frameSprite(prize_.won() ? "navigator3.png" : "navigator2.png");
    guide->setPosition(size.width - 45, 75);
    panel->addChild(guide, 2);
    fill(panel);
    return true;
}

void WeeklyResultPopup::fill(engine::Node* panel) {
    engine::Size size = panel->getContentSize();
    engine::Node* contents = addDelayedContents(*panel, 3);
    float y = size.height - 40;
    // Captures y by reference: a call draws the heading, steps 22 down for the place and amount,
    // then 30 more, so the next block starts 52 lower.
    auto row = [&](const char* heading, int place, const char* picture, int amount) {
        auto* title = uiText(heading, 12, kInk);
        title->setPosition(size.width / 2, y);
        contents->addChild(title);
        y -= 22;
        auto* rank = uiText(common::formatText("%d位", place), 14, engine::Color4B::BLACK, {1, 0.5f});
        rank->setPosition(size.width / 2 - 10, y);
        contents->addChild(rank);
        auto* icon = frameSprite(picture);
        icon->setPosition(size.width / 2 + 20, y);
        contents->addChild(icon);
        auto* count = uiText(common::formatText("x%d", amount), 14, engine::Color4B::BLACK, {0, 0.5f});
        count->setPosition(size.width / 2 + 36, y);
        contents->addChild(count);
        y -= 30;
    };
    row("[総合ハネ数]", pointPlace_, "egg.png", prize_.pointEggs);
    row("[総合捕獲数]", shipmentPlace_, "egg.png", prize_.shipmentEggs);
    // The third block is either the feathers, next to the best place that earned them, or the egg
    // total. With no prize at all the egg form is used and shows x0.
    if (prize_.feathers > 0) {
        row("[ハネ贈呈数]", prize_.best, "fether.png", prize_.feathers);
    } else {
        auto* title = uiText("[タマゴ贈呈数]", 12, kInk);
        title->setPosition(size.width / 2, y);
        contents->addChild(title);
        y -= 22;
        auto* icon = frameSprite("egg.png");
        icon->setPosition(size.width / 2 - 10, y);
        contents->addChild(icon);
        auto* count = uiText(common::formatText("x%d", prize_.pointEggs + prize_.shipmentEggs), 14,
                             engine::Color4B::BLACK, {0, 0.5f});
        count->setPosition(size.width / 2 + 6, y);
        contents->addChild(count);
        y -= 30;
    }
    auto* line = uiText(encouragement(prize_.line), 12, engine::Color4B(255, 0, 0, 255));
    line->setPosition(size.width / 2, y);
    contents->addChild(line);

    auto* ok = spriteButton("button_ok.png", [this](engine::Ref* sender) { pushOk(sender); });
    ok->setTag(kOkItem);
    auto* menu = engine::Menu::create(ok);
    menu->setDefaultItem(ok);
    menu->setPosition(size.width / 2, 20);
    contents->addChild(menu, 1, kOkMenu);
}

void WeeklyResultPopup::pushOk(engine::Ref* sender) {
    GameSound::playEffect(GameSound::kButton);
    // Taken before it is paid, in the same flush: a kill at any instant pays it at most once.
    settings::isWeekRankUpdate.set(false);
    // The first two arguments are whole new balances, not gains: feathers go on top of silverCoin
    // and both egg prizes on top of goldCoin.
    if (prize_.won()) {
        map_.pointChange(settings::silverCoin.get() + prize_.feathers,
                         settings::goldCoin.get() + prize_.pointEggs + prize_.shipmentEggs, true, kPayDelay);
    } else {
        // With no prize there is no balance change, so the taken mark set above is flushed here.
        settings::flush();
    }
    pressButton(dynamic_cast<engine::MenuItem*>(sender), [this] {
        // The map is taken out of the member first, because removing the popup may destroy it, and
        // map_ could not be read after that.
        MapLayer& map = map_;
        removeFromParentAndCleanup(true);
        if (auto& weekly = MapSeams::instance().openWeeklyRanking) weekly(map);
    });
}
