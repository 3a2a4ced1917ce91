// The head bar: the shared counters (feathers, eggs, level) and the map's own ranking icon.
#include <memory>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapEffects.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/ui/CounterBar.h"
#include "game/ui/FrameSprite.h"

namespace {

// Puts the shared counters and the ranking icon at the top of the map. setHeadObj works out the
// player's level, hands it to the CounterBar kept in counters_ and adds the icon, with a badge
// while a weekly result is waiting. pointChange, number_roll and pointMusic forward to that bar,
// so they animate nothing until setHeadObj has run. Taps leave through MapSeams callbacks, and an
// uninstalled one only logs a warning.
constexpr int kHeadZ = 1200;

}  // namespace

void MapLayer::setHeadObj() {
    // A stored level above the cap is written back lowered before Progression::at reads it.
    if (settings::level_no.get() > Progression::kMaxLevel) settings::level_no.store(Progression::kMaxLevel);
    float h = engine::Director::instance().getVisibleSize().height;

    Progression::Level level = Progression::at(settings::level_no.get(), Util::retSuccessSum(0));
    // levelUpdate stores the new level and may put up the level-up popup, so it runs before the
    // bar is built and the bar starts with the new numbers.
    if (level.within >= level.need && level.level < Progression::kMaxLevel) level = levelUpdate();
    // The top level has no next one to count towards, also on the build whose walk reaches it.
    if (level.within >= level.need && level.level >= Progression::kMaxLevel) level.within = level.need;
    counters_ =
        std::make_unique<CounterBar>(*this, level.level, level.within, level.need, [this](bool feathers) {
            // The callback is looked up at tap time, so a shop installed after the bar was built
            // still opens.
            if (auto& shop = MapSeams::instance().openShop) {
                shop(*this, feathers);
            } else {
                engine::logWarning("map: no shop yet");
            }
        });

    auto* ranking = spriteButton("icon_totalranking.png", [this](engine::Ref* sender) {
        map_fx::playEffect("button55.mp3");
        map_fx::pressPulse(dynamic_cast<engine::Node*>(sender));
        map_fx::after(this, map_fx::kPressDelay, [this] {
            // The flag is read after the press delay and not when the icon is built. The badge
            // goes away even if no result screen is installed.
            if (settings::isWeekRankUpdate.get()) {
                removeChildByTag(kRankingBadgeTag);
                if (auto& result = MapSeams::instance().popRankResult) {
                    result(*this);
                } else {
                    engine::logWarning("map: no weekly result yet");
                }
            } else if (auto& weekly = MapSeams::instance().openWeeklyRanking) {
                weekly(*this);
            } else {
                engine::logWarning("map: no weekly ranking yet");
            }
        });
    });
    ranking->setTag(kRankingItemTag);
    ranking->setPosition(50, h - 70);
    auto* rankingMenu = engine::Menu::create(ranking);
    rankingMenu->setPosition(0, 0);
    addChild(rankingMenu, kHeadZ, kRankingMenuTag);
    if (settings::isWeekRankUpdate.get()) {
        auto* badge = frameSprite("badge.png");
        badge->setPosition(70, h - 55);
        // The tag lets the icon's handler find the badge again, and the extra z step keeps it
        // above the icon.
        addChild(badge, kHeadZ + 1, kRankingBadgeTag);
        auto* one = engine::Label::createWithSystemFont("1", "Helvetica", 12);
        one->setTextColor(engine::Color4B::WHITE);
        one->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        badge->addChild(one);
    }
}

// Takes the new totals, not differences: a caller adding 3 eggs passes the current eggs plus 3.
// Without a bar the totals are still stored when save is set, and the delay is ignored.
void MapLayer::pointChange(int feathers, int eggs, bool save, float delay) {
    if (counters_) {
        counters_->pointChange(feathers, eggs, save, delay);
    } else if (save) {
        CounterBar::storeBalances(feathers, eggs);
    }
}

void MapLayer::number_roll(long from, long to, float time, engine::Label* label) {
    if (counters_) counters_->number_roll(from, to, time, label);
}

void MapLayer::pointMusic(float) {
    if (counters_) counters_->pointMusic();
}
