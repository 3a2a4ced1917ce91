/*
 * Turns the stage popup into a gate's popup and opens the gate in one of three ways: by met
 * conditions, by feathers or by a key. open() creates the object and build() draws the panel; each
 * way then switches the menus off, waits, stores the clear and ends in finish(), which removes the
 * popup and has the map animate the clear. The object is kept alive by the button handlers and
 * delayed steps that hold a shared pointer to it, so a new callback must capture `self` too.
 */
#include "game/map/GatePopup.h"

#include <cstdio>

#include "common/TextFormat.h"
#include "engine/core/Actions.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/ItemUnits.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/map/StagePopup.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/UiText.h"

namespace {

// Counted from build(), a gate with met conditions opens after 1.0 + 2.5 = 3.5 seconds. Counted
// from the press, a paid one opens after 0.45 + 2.0 = 2.45 seconds.
constexpr float kStampAt = 1.0f;
constexpr float kOpenAfterStamp = 2.5f;
constexpr float kOpenAfterPaying = 2.0f;
constexpr float kPressDelay = 0.45f;
constexpr float kPayRoll = 0.5f;
constexpr float kSpread4 = 75;
constexpr int kContentZ = 20;
constexpr int kErrorZ = 1000;
const engine::Color4B kRed(255, 0, 0, 255);

std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    // Empty parts are dropped, so a doubled blank cannot shift the counts against the birds: "12
    // 5" gives 12 and 5.
    for (const std::string& part : Util::split(text, ' '))
        if (!part.empty()) out.push_back(Util::toInt(part));
    return out;
}

// The wait is an action of `owner`, so it belongs to that node and not to the GatePopup.
void after(engine::Node* owner, float seconds, std::function<void()> fn) {
    owner->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                              engine::CallFunc::create(std::move(fn))));
}

}  // namespace

// The fourth clear term picks the rule. For "sum", the second and third terms are parallel lists:
// birds "3 7" with counts "10 5" and catches of 10 and 4 give the parts 10/10 and 4/5, so the gate
// is not met. For "star", the third term is the number of stars needed. A gate of any other kind
// has no parts and counts as met, so it opens by itself.
GatePopup::Condition GatePopup::conditionOf(const AreaStages::Stage& gate, int area, int achievedStars) {
    Condition c;
    const std::string& kind = gate.clearTerms[3];
    if (kind == "sum") {
        c.title = "それぞれ捕獲しよう";
        std::vector<int> birds = numbers(gate.clearTerms[1]);
        std::vector<int> counts = numbers(gate.clearTerms[2]);
        c.met = true;
        if (counts.size() < birds.size()) {
            engine::logWarning("gate %d-%d lists %zu birds with %zu counts; not met", area, gate.stageNo,
                               birds.size(), counts.size());
            c.met = false;
        }
        for (size_t i = 0; i < birds.size(); ++i) {
            Condition::Part part{birds[i], Util::retStageBirdSuccess(birds[i], area, 0),
                                 i < counts.size() ? counts[i] : 0};
            // A missing count is stored as a need of 0, which any catch would satisfy, so the
            // index is tested as well.
            if (i >= counts.size() || part.have < part.need) c.met = false;
            c.parts.push_back(part);
        }
    } else if (kind == "star") {
        c.title = "各ステージで星を獲得しよう";
        int need = Util::toInt(gate.clearTerms[2]);
        // Kind 0 stands for stars; addCondition() chooses the picture by it.
        c.parts.push_back({0, achievedStars, need});
        c.met = achievedStars >= need;
    } else {
        c.met = true;
    }
    return c;
}

// Counts gates up to and including the stage: with gates at stages 4 and 8, stage 8 is number 2.
// An unknown stage number yields the count of all gates.
int GatePopup::gateNumber(const AreaStages& stages, int stageNo) {
    int n = 0;
    for (const auto& s : stages.stages()) {
        if (s.gate) ++n;
        if (s.stageNo == stageNo) break;
    }
    return n;
}

int GatePopup::keyCount() {
    // Read from the stored items at each call, so the count is right again after a key has been
    // deleted.
    return item_units::unitsOf(Util::getItemData(3), kKeyItemNo).count;
}

void GatePopup::open(MapLayer& map, StagePopup& popup, int stage) {
    const AreaStages& stages = map.shownStages();
    const AreaStages::Stage* gate = stages.at(stages.rowOf(stage));
    // An unknown stage or a gate without a first term leaves the popup as it was.
    if (!gate || gate->clearTerms[0].empty()) return;
    // build() needs shared_from_this(), which works once a shared pointer owns the object; the
    // constructor could not do this work.
    std::make_shared<GatePopup>(map, popup, stages, *gate)->build();
}

GatePopup::GatePopup(MapLayer& map, StagePopup& popup, const AreaStages& stages,
                     const AreaStages::Stage& gate)
    : map_(map), popup_(popup), stages_(stages), gate_(gate) {}

void GatePopup::build() {
    engine::Sprite* panel = popup_.panel();
    // The picture is changed before the size is read, because the positions below are worked out
    // from the new panel.
    panel->setDisplayFrameByName("popupC.png");
    engine::Size size = panel->getContentSize();
    if (engine::Node* close = popup_.closeMenu()) {
        for (engine::Node* item : close->getChildren()) {
            engine::Size c = item->getContentSize();
            // Keeps a margin of 10 to the top and right edges: on a panel 300 wide, an item 40
            // wide is centred at 270.
            item->setPosition(size.width - 10 - c.width / 2, size.height - 10 - c.height / 2);
        }
    }
    // `below` is the distance down from the panel's top edge.
    auto text = [&](const std::string& s, float fontSize, float below, const engine::Color4B& colour) {
        auto* label = uiText(s, fontSize, colour);
        label->setPosition(size.width / 2, size.height - below);
        panel->addChild(label, kContentZ);
        return label;
    };
    text(common::formatText("通用門%d", gateNumber(stages_, gate_.stageNo)), 16, 26, engine::Color4B::BLACK);
    text(Util::getStageName(stages_.area()) + "エリア全体で\n条件を満たすと開くよ", 13, 60,
         engine::Color4B::BLACK);
    text("[解放条件]", 11, 92, engine::Color4B::BLACK);
    Condition c = conditionOf(gate_, stages_.area(), map_.achievedStars());
    text(c.title, 13, 108, engine::Color4B::BLACK);
    addCondition(panel, c);
    addButtons(panel);
    // This has to follow addButtons(): setMenus() finds the menus by tag, and buttons added later
    // would stay live during the automatic opening.
    if (c.met) openByConditions();
}

void GatePopup::addCondition(engine::Node* panel, const Condition& c) {
    engine::Size size = panel->getContentSize();
    float y = size.height / 2 - 14;
    std::vector<float> offsets = StagePopup::rowOffsets(static_cast<int>(c.parts.size()), kSpread4);
    for (size_t i = 0; i < c.parts.size(); ++i) {
        const Condition::Part& part = c.parts[i];
        // Bird 7 uses "bird007_1.png" at half size; the star icon is doubled.
        engine::Sprite* picture = part.kind == 0
                                      ? frameSprite("stageicon_star1.png")
                                      : frameSprite(common::formatText("bird%03d_1.png", part.kind));
        picture->setScale(part.kind == 0 ? 2.0f : 0.5f);
        // A part without an offset of its own falls back to the middle of the panel.
        float x = size.width / 2 + (i < offsets.size() ? offsets[i] : 0);
        picture->setPosition(x, y + 20);
        panel->addChild(picture, kContentZ);
        auto* progress = uiText(common::formatText("[%d/%d]", part.have, part.need), 12, kRed);
        progress->setPosition(x, y - 12);
        panel->addChild(progress, kContentZ);
    }
}

void GatePopup::addButtons(engine::Node* panel) {
    engine::Size size = panel->getContentSize();
    auto self = shared_from_this();
    // The item carries one tag inside its menu and the menu another on the panel; setMenus() and
    // pushKey() find them again by these. With `twoLines` the text moves up by 7 to leave room for
    // a second line below it.
    auto add = [&](int item, int menuTag, float y, const char* icon, const std::string& first, bool twoLines,
                   engine::MenuItem::Callback press) {
        auto* button = spriteButton("button_select.png", std::move(press));
        button->setTag(item);
        engine::Size b = button->getContentSize();
        auto* picture = frameSprite(icon);
        picture->setPosition(22, b.height / 2);
        button->addChild(picture, 1);
        auto* line = uiText(first, 14, engine::Color4B::BLACK, {0, 0.5f});
        line->setPosition(40, b.height / 2 + (twoLines ? 7 : 0));
        button->addChild(line, 1);
        auto* menu = engine::Menu::create(button);
        menu->setPosition(size.width / 2, y);
        panel->addChild(menu, kContentZ, menuTag);
        return button;
    };
    add(kFeatherItem, kFeatherMenu, 95, "fether.png",
        common::formatText("%d 使って開ける", gate_.starTerms[0]), false,
        [self](engine::Ref* s) { self->pushFeathers(s); });
    auto* key = add(kKeyItem, kKeyMenu, 35, "item22.png", "鍵を使って開ける", true,
                    [self](engine::Ref* s) { self->pushKey(s); });
    auto* count =
        uiText(common::formatText("（所持数：%d）", keyCount()), 11, engine::Color4B::BLACK, {0, 0.5f});
    count->setPosition(40, key->getContentSize().height / 2 - 8);
    key->addChild(count, 1, kKeyCountTag);
}

// The close button is switched with the other two, so the popup cannot be closed by it while an
// opening is under way. Menus that are not there are skipped.
void GatePopup::setMenus(bool enabled) {
    engine::Node* panel = popup_.panel();
    for (int tag : {kFeatherMenu, kKeyMenu})
        if (auto* menu = panel->getChildByTag<engine::Menu>(tag)) menu->setEnabled(enabled);
    if (auto* close = dynamic_cast<engine::Menu*>(popup_.closeMenu())) close->setEnabled(enabled);
}

void GatePopup::openByConditions() {
    setMenus(false);
    engine::Sprite* panel = popup_.panel();
    auto self = shared_from_this();
    // The second wait starts when the stamp appears. Nothing is stored before it ends; if the
    // popup goes earlier, the conditions are simply worked out again at the next opening.
    after(&popup_, kStampAt, [self, panel] {
        auto* stamp = frameSprite("stamp_clear.png");
        stamp->setPosition(16 + stamp->getContentSize().width / 2, panel->getContentSize().height - 90);
        stamp->setOpacity(0);
        stamp->setScale(5);
        // The steps run one after another: the stamp fades in at five times its size, shrinks
        // slightly too far to 0.95, then settles at 1.0, in 0.43 seconds altogether.
        stamp->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f),
                                                  engine::ScaleTo::create(0.23f, 0.95f),
                                                  engine::ScaleTo::create(0.1f, 1.0f)));
        panel->addChild(stamp, kContentZ + 5, kStampTag);
        after(&self->popup_, kOpenAfterStamp, [self] {
            Util::clearStage(self->stages_.area(), self->gate_.stageNo);
            self->finish(0);
        });
    });
}

void GatePopup::pushFeathers(engine::Ref* sender) {
    GameSound::playEffect(GameSound::kConfirm);
    setMenus(false);
    pulseButton(dynamic_cast<engine::Node*>(sender), 1.08f, 0.95f);
    auto self = shared_from_this();
    after(&popup_, kPressDelay, [self] {
        int price = self->gate_.starTerms[0];
        // The balance is read after the press delay, at the moment of paying. A balance equal to
        // the price is enough and leaves 0.
        int feathers = settings::silverCoin.get();
        if (feathers < price) {
            self->showError(kFeathersShort);
            return;
        }
        // The clear is stored before the charge: a kill in between leaves a paid gate to animate at
        // the next area view, never a charge without the gate.
        Util::clearStage(self->stages_.area(), self->gate_.stageNo);
        // New totals are passed, not differences: 500 feathers at a price of 300 give 200, and
        // gold goes in unchanged.
        self->map_.pointChange(feathers - price, settings::goldCoin.get(), true, kPayRoll);
        // The clear is already stored, so this delay just leaves the 0.5 second roll of the
        // counter time to be seen before the popup goes.
        self->finish(kOpenAfterPaying);
    });
}

void GatePopup::pushKey(engine::Ref* sender) {
    GameSound::playEffect(GameSound::kConfirm);
    setMenus(false);
    pulseButton(dynamic_cast<engine::Node*>(sender), 1.08f, 0.95f);
    auto self = shared_from_this();
    after(&popup_, kPressDelay, [self] {
        // Checked before the longer wait, so a player without a key gets the error soon after the
        // press.
        if (keyCount() == 0) {
            self->showError(kNoKey);
            return;
        }
        after(&self->popup_, kOpenAfterPaying, [self] {
            // The keys are looked up afresh, since the stored items may have changed during the
            // wait and `first` must name one that is still there.
            if (auto keys = item_units::unitsOf(Util::getItemData(3), kKeyItemNo); keys.count > 0)
                Util::deleteItemData(keys.first);
            // The label is reached through menu and item by tag, and a missing step just skips the
            // update.
            engine::Node* menu = self->popup_.panel()->getChildByTag(kKeyMenu);
            engine::Node* item = menu ? menu->getChildByTag(kKeyItem) : nullptr;
            if (auto* count = item ? item->getChildByTag<engine::Label>(kKeyCountTag) : nullptr)
                count->setString(common::formatText("（所持数：%d）", keyCount()));
            Util::clearStage(self->stages_.area(), self->gate_.stageNo);
            // The wait came before the key was used, so there is none left here.
            self->finish(0);
        });
    });
}

void GatePopup::showError(int code) {
    auto* error = MyErrorLayer::create();
    popup_.addChild(error, kErrorZ);
    error->viewPopup(code, false);
    // Both payment handlers switched the menus off before they got here; without this the player
    // could neither pay the other way nor close the popup.
    setMenus(true);
}

// The stored clear is animated and the popup goes: at once, or after `delay` on the popup.
void GatePopup::finish(float delay) {
    // The values are copied into locals so that `done` does not touch this object: removing the
    // popup can drop the last callbacks that keep it alive.
    MapLayer& map = map_;
    int area = stages_.area();
    int stage = gate_.stageNo;
    StagePopup* popup = &popup_;
    auto done = [&map, popup, area, stage] {
        // The popup goes before the map starts its animation, and the pointer must not be used
        // after this.
        popup->removeFromParentAndCleanup(true);
        map.execStageClear(area, stage);
    };
    if (delay > 0) {
        after(popup, delay, done);
    } else {
        done();
    }
}
