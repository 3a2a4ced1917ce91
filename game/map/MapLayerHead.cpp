// The head bar: feathers, eggs, the level with its gauge, the ranking icon; counting animations.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Actions.h"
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
#include "game/ui/FrameSprite.h"

namespace {

constexpr int kRollAction = 7101;
constexpr int kHeadZ = 1200;
const engine::Color3B kGaugeColour(84, 56, 71);

std::string number(long value, const char* pattern = "%ld") {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

engine::Label* headLabel(engine::Node* parent, const std::string& s, float size, engine::Vec2 at,
                         engine::Vec2 anchor, int tag,
                         const engine::Color4B& colour = engine::Color4B::BLACK) {
    auto* l = engine::Label::createWithSystemFont(s, "Helvetica", size);
    l->setTextColor(colour);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l, kHeadZ + 2, tag);
    return l;
}

}  // namespace

void MapLayer::setHeadObj() {
    if (settings::level_no.get() > Progression::kMaxLevel) settings::level_no.store(Progression::kMaxLevel);
    float h = engine::Director::instance().getVisibleSize().height;

    auto addCounter = [&](const char* picture, engine::Vec2 at, int tag, int numberTag, int value,
                          bool feathers) {
        auto* counter = frameSprite(picture);
        counter->setPosition(at);
        addChild(counter, kHeadZ, tag);
        auto* plus = spriteButton("button_plus.png", [this, feathers](engine::Ref* sender) {
            auto* item = dynamic_cast<engine::MenuItem*>(sender);
            map_fx::playEffect("button55.mp3");
            map_fx::pressPulse(item);
            item->setEnabled(false);
            map_fx::after(this, map_fx::kPressDelay, [this, item, feathers] {
                item->setEnabled(true);
                if (auto& shop = MapSeams::instance().openShop) {
                    shop(*this, feathers);
                } else {
                    engine::log("map: no shop yet");
                }
            });
        });
        plus->setPosition(at.x + counter->getContentSize().width / 2, at.y - 3);
        auto* menu = engine::Menu::create(plus);
        menu->setPosition(0, 0);
        addChild(menu, kHeadZ + 1);
        headLabel(this, number(value), 14, {at.x + 26, at.y - 3}, {1, 0.5f}, numberTag);
    };
    addCounter("counter_pt1.png", {44, h - 20}, kFeatherCounterTag, kFeatherNumberTag,
               settings::silverCoin.get(), true);
    addCounter("counter_pt2.png", {142, h - 20}, kEggCounterTag, kEggNumberTag, settings::goldCoin.get(),
               false);

    Progression::Level level = Progression::at(settings::level_no.get(), Util::retSuccessSum(0));
    if (level.within >= level.need) {
        if (level.level >= Progression::kMaxLevel) {
            level.within = level.need;
        } else {
            level = levelUpdate();
        }
    }
    engine::Vec2 at(237, h - 24);
    auto* counter = frameSprite("counter_lv.png");
    counter->setPosition(at);
    addChild(counter, kHeadZ, kLevelCounterTag);
    bool wide = level.level >= 26;
    headLabel(this, number(level.within), 10, {at.x - (wide ? 13 : 7), at.y + 3}, {1, 0.5f}, kLevelWithinTag);
    headLabel(this, number(level.need, "/%ld 羽"), 10, {at.x - (wide ? 12 : 6), at.y + 3}, {0, 0.5f},
              kLevelNeedTag);
    auto* gauge = engine::Sprite::createSolid(engine::Size(43, 5.6f), kGaugeColour);
    gauge->setAnchorPoint({0, 0});
    gauge->setPosition(9.6f, 6.3f);
    // A level the table does not describe shows a full gauge rather than dividing by nothing.
    float fill = level.need > 0 ? static_cast<float>(level.within) / level.need : 1.0f;
    gauge->setScaleX(std::clamp(fill, 0.0f, 1.0f));
    counter->addChild(gauge, 1, kGaugeTag);

    auto* egg = frameSprite("level_egg.png");
    egg->setPosition(293, h - 30);
    addChild(egg, kHeadZ, kLevelEggTag);
    headLabel(this, number(level.level), 15, {293 + 6, h - 30 - 9}, {0.5f, 0.5f}, kLevelNumberTag);

    auto* ranking = spriteButton("icon_totalranking.png", [this](engine::Ref* sender) {
        map_fx::playEffect("button55.mp3");
        map_fx::pressPulse(dynamic_cast<engine::Node*>(sender));
        map_fx::after(this, map_fx::kPressDelay, [this] {
            if (settings::isWeekRankUpdate.get()) {
                removeChildByTag(kRankingBadgeTag);
                if (auto& result = MapSeams::instance().popRankResult) {
                    result(*this);
                } else {
                    engine::log("map: no weekly result yet");
                }
            } else if (auto& weekly = MapSeams::instance().openWeeklyRanking) {
                weekly(*this);
            } else {
                engine::log("map: no weekly ranking yet");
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
        addChild(badge, kHeadZ + 1, kRankingBadgeTag);
        headLabel(badge, "1", 12, {badge->getContentSize().width / 2, badge->getContentSize().height / 2},
                  {0.5f, 0.5f}, -1, engine::Color4B::WHITE);
    }
}

void MapLayer::pointChange(int feathers, int eggs, bool save, float delay) {
    int oldFeathers = settings::silverCoin.get();
    int oldEggs = settings::goldCoin.get();
    if (save) {
        settings::silverCoin.set(feathers);
        settings::goldCoin.set(eggs);
        settings::flush();
    }
    auto roll = [this, delay](int tag, long from, long to) {
        auto* label = dynamic_cast<engine::Label*>(getChildByTag(tag));
        if (from == to || !label) return;
        map_fx::after(this, delay, [this, tag, from, to] {
            auto* target = dynamic_cast<engine::Label*>(getChildByTag(tag));
            if (!target) return;
            number_roll(from, to, 0.5f, target);
            unsigned ticks = static_cast<unsigned>(std::min(std::labs(to - from), 5L));
            scheduleRepeat([this](float dt) { pointMusic(dt); }, 0.1f, ticks, 0.0f,
                           "pointMusic" + number(tag));
        });
    };
    roll(kFeatherNumberTag, oldFeathers, feathers);
    roll(kEggNumberTag, oldEggs, eggs);
}

void MapLayer::number_roll(long from, long to, float time, engine::Label* label) {
    if (!label) return;
    std::vector<long> values = Progression::rollValues(from, to);
    float pause = time / static_cast<float>(values.size());
    std::vector<engine::FiniteTimeAction*> steps;
    for (long value : values) {
        steps.push_back(engine::CallFunc::create([label, value] { label->setString(number(value)); }));
        steps.push_back(engine::EaseIn::create(engine::DelayTime::create(pause), 4));
    }
    label->stopActionByTag(kRollAction);
    auto* sequence = engine::Sequence::createWithList(steps);
    sequence->setTag(kRollAction);
    label->runAction(sequence);
}

void MapLayer::pointMusic(float) {
    map_fx::playEffect("button32.mp3");
}
