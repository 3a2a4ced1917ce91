/*
 * Draws the head bar's feather, egg and level counters on a screen and rolls their numbers to new
 * values. The nodes are added to the screen and found again by tag, so a change is skipped when
 * its labels are gone. pointChange and levelChange both wait out a delay on the screen, then hand
 * the label to number_roll, which steps through the values rollValues picks. The delayed calls and
 * button callbacks point back at this object, so it has to live as long as the screen can run
 * them.
 */
#include "game/ui/CounterBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"

namespace {

constexpr int kRollAction = 7101;
constexpr float kRollSeconds = 0.5f;
constexpr float kTickSeconds = 0.1f;
constexpr long kMaxTicks = 5;
constexpr const char* kTick = "button32.mp3";
const engine::Color3B kGaugeColour(84, 56, 71);

std::string number(long value) {
    return std::to_string(value);
}

engine::Label* addLabel(engine::Node& parent, const std::string& text, float size, engine::Vec2 at,
                        engine::Vec2 anchor, int tag) {
    auto* label = engine::Label::createWithSystemFont(text, "Helvetica", size);
    label->setTextColor(engine::Color4B::BLACK);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent.addChild(label, CounterBar::kLabelZ, tag);
    return label;
}

}  // namespace

CounterBar::CounterBar(engine::Node& screen, int level, int within, int need, PlusAction plus)
    : screen_(screen),
      plus_(std::move(plus)),
      newestFeathers_(settings::silverCoin.get()),
      newestEggs_(settings::goldCoin.get()) {
    addCounter("counter_pt1.png", 44, kFeatherCounterTag, kFeatherNumberTag, kFeatherPlusTag,
               settings::silverCoin.get());
    addCounter("counter_pt2.png", 142, kEggCounterTag, kEggNumberTag, kEggPlusTag, settings::goldCoin.get());
    addLevel(level, within, need);
}

void CounterBar::addCounter(const char* picture, float x, int counterTag, int numberTag, int plusTag,
                            int value) {
    engine::Vec2 at(x, engine::Director::instance().getVisibleSize().height - 20);
    auto* counter = frameSprite(picture);
    counter->setPosition(at);
    screen_.addChild(counter, kCounterZ, counterTag);
    // The same flag is handed to `plus_`: true from the feather button, false from the egg button.
    bool feathersPage = plusTag == kFeatherPlusTag;
    auto* plus = spriteButton("button_plus.png", [this, feathersPage](engine::Ref* sender) {
        auto* item = static_cast<engine::MenuItem*>(sender);
        pressAndReenable(item, [this, feathersPage] { plus_(feathersPage); });
    });
    plus->setTag(plusTag);
    plus->setPosition(at.x + counter->getContentSize().width / 2, at.y - 3);
    auto* menu = engine::Menu::create(plus);
    menu->setPosition(0, 0);
    screen_.addChild(menu, kButtonZ);
    // Anchored at its right edge, so a longer number grows to the left.
    addLabel(screen_, number(value), 14, {at.x + 26, at.y - 3}, {1, 0.5f}, numberTag);
}

void CounterBar::addLevel(int level, int within, int need) {
    float h = engine::Director::instance().getVisibleSize().height;
    engine::Vec2 at(237, h - 24);
    auto* counter = frameSprite("counter_lv.png");
    counter->setPosition(at);
    screen_.addChild(counter, kCounterZ, kLevelCounterTag);
    // From level 26 on, both texts move 6 to the left: the count ends at 224 instead of 230 and
    // the need starts at 225 instead of 231.
    bool wide = level >= 26;
    addLabel(screen_, number(within), 10, {at.x - (wide ? 13 : 7), at.y + 3}, {1, 0.5f}, kLevelWithinTag);
    addLabel(screen_, "/" + number(need) + " 羽", 10, {at.x - (wide ? 12 : 6), at.y + 3}, {0, 0.5f},
             kLevelNeedTag);
    auto* gauge = engine::Sprite::createSolid(engine::Size(43, 5.6f), kGaugeColour);
    gauge->setAnchorPoint({0, 0});
    gauge->setPosition(9.6f, 6.3f);
    // The left anchor makes the bar fill from the left; 3 of 10 shows 12.9 of its 43 units.
    gauge->setScaleX(gaugeFill(within, need));
    counter->addChild(gauge, kGaugeZ, kGaugeTag);

    engine::Vec2 eggAt(293, h - 30);
    auto* egg = frameSprite("level_egg.png");
    egg->setPosition(eggAt);
    screen_.addChild(egg, kButtonZ, kLevelEggTag);
    addLabel(screen_, number(level), 15, {eggAt.x + 6, eggAt.y - 9}, {0.5f, 0.5f}, kLevelNumberTag);
}

float CounterBar::gaugeFill(int within, int need) {
    // A level the table does not describe shows a full gauge rather than dividing by nothing.
    float fill = need > 0 ? static_cast<float>(within) / static_cast<float>(need) : 1.0f;
    // A count above the need, such as 12 of 10, stays at 1.0.
    return std::clamp(fill, 0.0f, 1.0f);
}

void CounterBar::levelChange(int level, int within, int need, float delay) {
    auto change = [this, level, within, need] {
        auto* levelLabel = dynamic_cast<engine::Label*>(screen_.getChildByTag(kLevelNumberTag));
        auto* withinLabel = dynamic_cast<engine::Label*>(screen_.getChildByTag(kLevelWithinTag));
        auto* needLabel = dynamic_cast<engine::Label*>(screen_.getChildByTag(kLevelNeedTag));
        engine::Node* counter = screen_.getChildByTag(kLevelCounterTag);
        engine::Node* gauge = counter ? counter->getChildByTag(kGaugeTag) : nullptr;
        if (!levelLabel || !withinLabel || !needLabel || !gauge) return;
        // A different level starts the count and gauge again from zero: going from 8 of 10 to 2 of
        // 15 on the next level rolls 0 to 2, not 8 to 2.
        bool rose = levelLabel->getString() != number(level);
        long from = rose ? 0 : std::atol(withinLabel->getString().c_str());
        levelLabel->setString(number(level));
        needLabel->setString("/" + number(need) + " 羽");
        number_roll(from, within, kRollSeconds, withinLabel);
        if (rose) gauge->setScaleX(0);
        // An earlier growth still running would pull the gauge towards its old target.
        gauge->stopActionByTag(kRollAction);
        auto* grow = engine::ScaleTo::create(kRollSeconds, gaugeFill(within, need), 1.0f);
        grow->setTag(kRollAction);
        gauge->runAction(grow);
    };
    screen_.runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(change)));
}

void CounterBar::pointChange(int feathers, int eggs, bool store, float delay) {
    // Read before storing; afterwards both would equal the new totals and rollLater would see
    // nothing to roll.
    long oldFeathers = settings::silverCoin.get();
    long oldEggs = settings::goldCoin.get();
    if (store) storeBalances(feathers, eggs);
    // Rolls still waiting from earlier calls end on these totals: with 10 to 15 pending and 20
    // arriving, the first roll already goes from 10 to 20.
    newestFeathers_ = feathers;
    newestEggs_ = eggs;
    rollLater(kFeatherNumberTag, oldFeathers, feathers, delay);
    rollLater(kEggNumberTag, oldEggs, eggs, delay);
}

void CounterBar::storeBalances(int feathers, int eggs) {
    settings::silverCoin.set(feathers);
    settings::goldCoin.set(eggs);
    settings::flush();
}

void CounterBar::rollLater(int numberTag, long from, long to, float delay) {
    if (from == to || !screen_.getChildByTag(numberTag)) return;
    auto roll = [this, numberTag, from, to] {
        // Looked up again, since the label may have gone during the delay.
        auto* label = dynamic_cast<engine::Label*>(screen_.getChildByTag(numberTag));
        if (!label) return;
        number_roll(from, numberTag == kFeatherNumberTag ? newestFeathers_ : newestEggs_, kRollSeconds,
                    label);
        // One tick per unit up to 5: a change of 3 ticks three times, a change of 40 five times,
        // which at 0.1 s each fills the 0.5 s roll.
        auto ticks = static_cast<unsigned>(std::min(std::labs(to - from), kMaxTicks));
        auto* tick = engine::Sequence::create(engine::DelayTime::create(kTickSeconds),
                                              engine::CallFunc::create([this] { pointMusic(); }));
        screen_.runAction(engine::Repeat::create(tick, ticks));
    };
    screen_.runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(roll)));
}

void CounterBar::number_roll(long from, long to, float seconds, engine::Label* label) {
    if (!label) return;
    std::vector<long> values = rollValues(from, to);
    // rollValues gives at least the final value, so the divisor is never zero; 5 values get 0.1 s
    // each.
    float pause = seconds / static_cast<float>(values.size());
    std::vector<engine::FiniteTimeAction*> steps;
    for (long value : values) {
        steps.push_back(engine::CallFunc::create([label, value] { label->setString(number(value)); }));
        steps.push_back(engine::EaseIn::create(engine::DelayTime::create(pause), 4));
    }
    // Two rolls on one label would overwrite each other's numbers, so the older one stops.
    label->stopActionByTag(kRollAction);
    auto* sequence = engine::Sequence::createWithList(steps);
    sequence->setTag(kRollAction);
    label->runAction(sequence);
}

// Gives at most 100 values, the last being `to` itself. 10 to 13 gives 11, 12, 13; 0 to 250 has a
// stride of 250 / 100 = 2 and gives 2, 4 and so on up to 198, then jumps to 250. Equal ends give
// the single value `to`.
std::vector<long> CounterBar::rollValues(long from, long to) {
    long distance = std::labs(to - from);
    long steps = std::min(distance, 100L);
    long stride = distance > 100 ? distance / 100 : 1;
    long sign = to >= from ? 1 : -1;
    std::vector<long> values;
    values.reserve(steps + 1);
    // Starts at 1, so `from` itself is not listed, and the floor keeps the values in between from
    // going below zero.
    for (long i = 1; i < steps; ++i) values.push_back(std::max(0L, from + sign * stride * i));
    values.push_back(to);
    return values;
}

void CounterBar::pointMusic() {
    GameSound::playEffect(kTick);
}
