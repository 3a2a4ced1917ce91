// What recorded clears become on the map: the clear animation, next stages, completed and opened
// areas, medals and the player level.
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapEffects.h"
#include "game/map/MapLayer.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/ModalLayer.h"

namespace {

// Turns recorded results into changes on the map. execStageClear covers the map with a blocker,
// runs a timed animation and opens the next stage; when the area is complete the blocker passes to
// showAreaComplete and, if another area follows, to showNewArea. It also raises the openArea_ flag
// that execOpenArea later consumes while unlocking the area's icon. starCompPop and levelUpdate
// handle medals and levels, each with its own popup and egg reward. Whichever path runs last has
// to remove the blocker, or the map stays covered.
constexpr int kOkMenuTag = 3400;
constexpr int kOkItemTag = 3401;
constexpr int kCloseMenuTag = 3500;
constexpr int kCloseItemTag = 3501;
constexpr int kNoNextArea = 5;  // the area after it opens without a new-area popup
// The clear animation's timeline, from its start.
constexpr float kClearPictureAt = 1.0f;
// Counted from the clear picture at 1.0, the three dots light at 1.5, 2.0 and 2.5 seconds, which
// leaves the last one done before the unlock at 3.0.
constexpr float kDotStep = 0.5f;
constexpr float kCompletePopupAt = 2.0f;
constexpr float kUnlockAt = 3.0f;
const engine::Color4B kRed(255, 0, 0, 255);

// Gives both looks the same picture, the pressed one dimmed to opacity 150. A null icon or one of
// another type is ignored, so callers can pass stageIcon's result unchecked.
void setPictures(engine::Node* icon, const char* picture) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(icon);
    if (!item) return;
    item->setNormalImage(frameSprite(picture));
    auto* pressed = frameSprite(picture);
    pressed->setOpacity(150);
    item->setSelectedImage(pressed);
}

// A centred popup panel with a ribbon on its top edge.
engine::Sprite* panelOn(engine::Node* layer, const char* picture, const char* ribbon) {
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* panel = frameSprite(picture);
    panel->setPosition(win.width / 2, win.height / 2);
    // showNewArea finds and replaces the panel by this tag.
    layer->addChild(panel, 20, MapLayer::kPanelTag);
    if (ribbon) {
        auto* band = frameSprite(ribbon);
        band->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height);
        panel->addChild(band, 21);
    }
    return panel;
}

// An OK button at the bottom of the panel that fades in and answers after `activeAfter` seconds.
void okButton(engine::Node* panel, float activeAfter, std::function<void()> onOk) {
    auto* ok = spriteButton("button_ok.png", [onOk](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        // Disabled before onOk runs, so a second tap cannot run it twice.
        item->setEnabled(false);
        map_fx::playEffect("button55.mp3");
        map_fx::pressPulse(item);
        onOk();
    });
    ok->setTag(kOkItemTag);
    ok->setPosition(panel->getContentSize().width / 2, 20);
    ok->setOpacity(0);
    ok->setEnabled(false);
    ok->runAction(engine::FadeIn::create(0.3f));
    auto* menu = engine::Menu::create(ok);
    menu->setDefaultItem(ok);
    menu->setPosition(0, 0);
    panel->addChild(menu, 30, kOkMenuTag);
    // Callers choose the wait to give time for reading: 2 seconds for the completed area, 0.5 for
    // the new one. Both outlast the 0.3 second fade.
    map_fx::after(ok, activeAfter, [ok] { ok->setEnabled(true); });
}

}  // namespace

// The settings are written straight away, except area_no, while the pictures follow on timers;
// closing the app halfway through the animation therefore does not undo the clear. An unknown
// stage returns before anything is changed.
void MapLayer::execStageClear(int area, int stage) {
    // Uses the rows already held if they belong to this area, otherwise loads them. The rows live
    // in this local, so the delayed lambdas copy out the values they need instead of keeping s or
    // next.
    AreaStages stages = stages_.area() == area ? stages_ : AreaStages::load(area);
    int r = stages.rowOf(stage);
    const AreaStages::Stage* s = stages.at(r);
    if (!s) {
        engine::logWarning("clear of area %d stage %d: no such stage", area, stage);
        return;
    }
    auto* block = ModalLayer::create();
    // Covers the map until the last step. It is removed at kUnlockAt if the area is not complete,
    // otherwise by the OK button of the last popup.
    addChild(block, kClearBlockTag, kClearBlockTag);
    const AreaStages::Stage* next = s->last ? nullptr : stages.at(r + 1);
    bool nextIsGate = next && next->gate;
    engine::Node* icon = stageIcon(stage);

    // A gate has no cleared picture: its icon fades out over one second, and the stage popup
    // closes as the fade ends.
    if (s->gate) {
        if (icon) {
            auto* fade = engine::FadeOut::create(1.0f);
            fade->setTag(kFadeAction);
            icon->runAction(fade);
        }
        map_fx::playEffect("one11.mp3");
        map_fx::after(this, kClearPictureAt, [this] { removeChildByTag(kStagePopupTag); });
    }
    // A gate lights the dots that lead past it, which start at the row before it.
    int dotRow = s->gate ? r - 1 : r;
    bool last = s->last;
    map_fx::after(this, kClearPictureAt, [this, stage, gate = s->gate, last, nextIsGate, dotRow] {
        if (!gate) {
            setPictures(stageIcon(stage), last ? "laststageicon_clear.png" : "stageicon_clear.png");
            map_fx::playEffect("se_maoudamashii_system41.mp3");
        }
        // Dots leading to a gate stay dark until the gate itself is cleared. With a gate in row 4,
        // clearing row 3 lights nothing; clearing the gate gives dotRow 3 and lights tags kDotTag
        // + 30 to kDotTag + 32. A gate in row 0 has no row before it, so dotRow is -1.
        if (nextIsGate || dotRow < 0) return;
        for (int j = 0; j < 3; ++j) {
            map_fx::after(this, (j + 1) * kDotStep, [this, tag = kDotTag + 10 * dotRow + j] {
                // Fetched when each dot is due, as the background may have gone since the
                // animation began.
                engine::Node* bg = background();
                auto* dot = bg ? dynamic_cast<engine::Sprite*>(bg->getChildByTag(tag)) : nullptr;
                if (!dot) return;
                dot->setSpriteFrame("stage_step2.png");
                map_fx::playEffect("cursor1.mp3");
            });
        }
    });

    // The last stage completes its area even when its clear was recorded but the area's flag was not
    // (the app closed before the clear popup was confirmed).
    bool complete = settings::clear_(area).get() || s->last;
    // Needs the next stage's icon on the map; without it the stage is neither registered nor
    // unlocked here. After the last stage next is null.
    if (next && stageIcon(next->stageNo)) {
        const char* picture = next->gate   ? "gate.png"
                              : next->last ? "laststageicon_unlock.png"
                                           : "stageicon_unlock.png";
        // Registered now, while the icon changes only at kUnlockAt.
        Util::regStageData(area, next->stageNo);
        map_fx::after(this, kUnlockAt, [this, area, stage, nextStage = next->stageNo, picture] {
            // Looked up by number again, because three seconds have passed since the check above.
            if (engine::Node* nextIcon = stageIcon(nextStage)) {
                setPictures(nextIcon, picture);
                nextIcon->setColor(engine::Color3B::WHITE);
            }
            map_fx::setMenuEnabled(stageMenu(nextStage), true);
            if (engine::Node* bg = background()) {
                if (engine::Node* base = bg->getChildByTag(nextStage + kBaseOffset))
                    base->setColor(engine::Color3B::WHITE);
            }
            map_fx::playEffect("button68.mp3");
            // In area 1, stage 3 leads into tutorial step 50 and the other stages below 8 do
            // nothing more. Elsewhere every fourth stage brings the review invitation unless
            // isReview is set: stage 4 of area 2 does, stage 4 of area 1 does not, stage 8 of area
            // 1 does.
            if (area == 1 && stage < 8) {
                if (stage == 3) tutorialView(50);
            } else if (stage % 4 == 0 && !settings::isReview.get()) {
                setReviewPop();
            }
        });
    }
    // Nothing else frees the map when no popup takes the blocker over.
    if (!complete) map_fx::after(this, kUnlockAt, [this] { removeChildByTag(kClearBlockTag); });

    if (complete) {
        // False for area 5 and when the following area has no name. It decides between the
        // new-area popup and simply freeing the map, and between tutorial pages 28 and 41.
        bool hasNext = area != kNoNextArea && !Util::getStageName(area + 1).empty();
        map_fx::after(this, kCompletePopupAt, [this, area, hasNext] { showAreaComplete(area, hasNext); });
        // The page opens at 3.0 seconds, while the popup from 2.0 accepts its OK only at 4.0, so
        // the page comes up before the popup can be closed.
        map_fx::after(this, kUnlockAt, [this, area, hasNext] {
            settings::area_no.store(area + 1);
            showTutorialPage(hasNext ? 28 : 41);
        });
        // The completion is used up here and handed on as a pending opening of the next area,
        // which execOpenArea clears once it has handled it.
        settings::clear_(area).set(false);
        settings::openArea_(area + 1).set(true);
    }
    settings::cACtion(area, stage).set(true);
    settings::flush();
}

// Draws on the blocker made by execStageClear and does nothing if that is gone. Its OK button
// either passes the blocker to showNewArea or removes it.
void MapLayer::showAreaComplete(int area, bool hasNext) {
    engine::Node* block = getChildByTag(kClearBlockTag);
    if (!block) return;
    map_fx::playEffect("one16.mp3");
    engine::Sprite* panel = panelOn(block, "popupB.png", "ribbon_allstageclear.png");
    engine::Size size = panel->getContentSize();
    map_fx::text(panel, Util::getStageName(area), 15, {size.width / 2, size.height - 30});
    map_fx::text(panel, "このエリアで出没する", 13, {size.width / 2, size.height - 70});
    map_fx::text(panel, "鳥が追加解禁されました！", 13, {size.width / 2, size.height - 90});
    map_fx::text(panel, "[追加された鳥]", 13, {size.width / 2, size.height / 2 + 34});
    std::string birds;
    for (const TextRow& row : Util::getLimitAreaBirdNo(area)) {
        // Every name is preceded by a line break, so names A and B give an empty line, A, then B.
        // Empty rows are skipped because they have no first column to read.
        if (!row.empty()) birds += "\n" + row[0];
    }
    auto* list = map_fx::text(panel, birds, 13, {size.width / 2, size.height / 2 + 14}, kRed);
    // Anchored at its top edge, so a longer list grows downwards and not into the heading.
    list->setAnchorPoint({0.5f, 1});
    okButton(panel, 2.0f, [this, area, hasNext] {
        map_fx::after(this, map_fx::kPressDelay, [this, area, hasNext] {
            if (hasNext) {
                showNewArea(area + 1);
            } else {
                removeChildByTag(kClearBlockTag);
            }
        });
    });
}

void MapLayer::showNewArea(int area) {
    engine::Node* block = getChildByTag(kClearBlockTag);
    if (!block) return;
    // The old panel goes first because the new one takes the same tag. The blocker itself stays,
    // so the map cannot be touched between the two popups.
    block->removeChildByTag(kPanelTag);
    map_fx::playEffect("one16.mp3");
    engine::Sprite* panel = panelOn(block, "popupA.png", nullptr);
    engine::Size size = panel->getContentSize();
    map_fx::text(panel, "新しいエリア", 12, {size.width / 2, size.height - 40});
    map_fx::text(panel, Util::getStageName(area), 15, {size.width / 2, size.height - 70});
    map_fx::text(panel, "解禁されました！", 12, {size.width / 2, size.height - 100});
    okButton(panel, 0.5f, [this] {
        map_fx::after(this, map_fx::kPressDelay, [this] { removeChildByTag(kClearBlockTag); });
    });
}

// Without the area map it returns before touching the settings, so the pending openArea_ flag
// survives for a later call.
void MapLayer::execOpenArea(int area) {
    engine::Node* holder = getChildByTag(kAreaMapTag);
    if (!holder) return;
    // An area without a name skips the animation, but the settings below are still updated.
    if (!Util::getStageName(area).empty()) {
        if (engine::Node* lock = holder->getChildByTag(area + kLockOffset))
            lock->runAction(engine::FadeOut::create(1.0f));
        map_fx::playEffect("one11.mp3");
        // Waits for the lock's one second fade. The icon is found in two steps: the menu by area +
        // kMenuOffset, then the item inside it by the area number.
        map_fx::after(holder, 1.0f, [holder, area] {
            engine::Node* menu = holder->getChildByTag(area + kMenuOffset);
            engine::Node* icon = menu ? menu->getChildByTag(area) : nullptr;
            if (!icon) return;
            map_fx::setMenuEnabled(menu, true);
            icon->setColor(engine::Color3B::WHITE);
            auto* mark = frameSprite("mission_new.png");
            engine::Size size = icon->getContentSize();
            // Placed at the icon's upper right, 10 points in from each edge: for a 100 by 80 icon
            // the offset from its position is (40, 30).
            mark->setPosition(icon->getPositionX() + size.width / 2 - 10,
                              icon->getPositionY() + size.height / 2 - 10);
            holder->addChild(mark, 6);
            map_fx::playEffect("button26.mp3");
        });
    }
    settings::clearArea_no.set(area);
    settings::openArea_(area).set(false);
    settings::flush();
    // Registers the first stage, so the new area has one to start from.
    Util::regStageData(area, 1);
}

// Medals count downwards in worth: 1 is gold, 2 silver, 3 bronze, and 0 means there is nothing new
// to give. The number also indexes the texts and the picture, so medal 2 shows "clearmedal2.png"
// with the 80% line.
void MapLayer::starCompPop(int area, float ratio) {
    int medal = Progression::nextMedal(settings::area_star_level(area).get(), ratio);
    if (medal == 0) return;
    int reward = Progression::medalReward(medal);
    // Stored before the popup is built, so the next call compares against this medal.
    settings::area_star_level(area).store(medal);
    // Paid at once, not when the popup is closed; popLevelUpdate pays on its OK button instead.
    pointChange(settings::silverCoin.get(), settings::goldCoin.get() + reward, true, 0.8f);

    auto* layer = ModalLayer::create();
    addChild(layer, kMedalPopupTag, kMedalPopupTag);
    engine::Sprite* panel = panelOn(layer, "popupE.png", "ribbon_medalget.png");
    engine::Size size = panel->getContentSize();
    // Texts and close button share one hidden node, so they appear together after 0.4 seconds and
    // nothing can be tapped before that.
    auto* contents = engine::Node::create();
    contents->setVisible(false);
    panel->addChild(contents, 22);
    static const char* const kNames[] = {"", "金メダル", "銀メダル", "銅メダル"};
    static const char* const kLines[] = {"", "全ての星を獲得しました！", "80%の星を獲得しました！",
                                         "50%の星を獲得しました！"};
    auto* picture = frameSprite(map_fx::format("clearmedal%d.png", medal));
    picture->setPosition(size.width / 2, size.height - 70);
    contents->addChild(picture);
    map_fx::text(contents, std::string(kNames[medal]) + "を獲得しました！", 15,
                 {size.width / 2, size.height - 120});
    map_fx::text(contents, Util::getStageName(area) + "エリアで", 13, {size.width / 2, size.height - 145});
    map_fx::text(contents, kLines[medal], 13, {size.width / 2, size.height - 165});
    map_fx::text(contents, "[獲得報酬]", 12, {size.width / 2, size.height - 195});
    auto* egg = frameSprite("egg.png");
    egg->setPosition(size.width / 2 - 20, size.height - 228);
    contents->addChild(egg);
    map_fx::text(contents, map_fx::format("×%d", reward), 15, {size.width / 2 + 20, size.height - 228});
    auto* close = spriteButton("button_close2.png", [this](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        item->setEnabled(false);
        map_fx::playEffect("button12.mp3");
        map_fx::pressPulse(item);
        map_fx::after(this, 0.3f, [this] {
            removeChildByTag(kMedalPopupTag);
            // Only the first medal popup leads to tutorial page 31, and the popup is removed
            // before the page opens.
            if (!settings::isFirstMedalView.get()) {
                settings::isFirstMedalView.store(true);
                showTutorialPage(31);
            }
        });
    });
    close->setTag(kCloseItemTag);
    close->setPosition(size.width / 2, 30);
    auto* menu = engine::Menu::create(close);
    menu->setPosition(0, 0);
    contents->addChild(menu, 30, kCloseMenuTag);
    map_fx::after(panel, 0.4f, [contents] { contents->setVisible(true); });
}

// Walks on from the stored level, which can climb several levels in one go, yet shows a single
// popup for the whole rise. The level is stored either way, and the result tells setHeadObj what
// to display.
Progression::Level MapLayer::levelUpdate() {
    int from = settings::level_no.get();
    Progression::Level level = Progression::walk(from, Util::retSuccessSum(0));
    if (level.level > from) popLevelUpdate(level.level, from);
    settings::level_no.store(level.level);
    return level;
}

void MapLayer::popLevelUpdate(int newLevel, int oldLevel) {
    // Three eggs for each level gained: going from 4 to 6 pays 6.
    int reward = (newLevel - oldLevel) * 3;
    auto* layer = ModalLayer::create();
    addChild(layer, kLevelPopupTag, kLevelPopupTag);
    engine::Sprite* panel = panelOn(layer, "popupB.png", "ribbon_levelup.png");
    engine::Size size = panel->getContentSize();
    auto* guide = frameSprite("navigator3.png");
    guide->setPosition(size.width / 2, size.height - 90);
    panel->addChild(guide, 2);
    char levels[64];
    std::snprintf(levels, sizeof levels, "レベル%d → %d", oldLevel, newLevel);
    map_fx::text(panel, levels, 15, {size.width / 2, size.height - 160});
    map_fx::text(panel, "新しい罠が解禁されました！", 13, {size.width / 2, size.height - 190});
    // The extra line appears from level 27 on, whatever level the player came from.
    if (newLevel > 26)
        map_fx::text(panel, "罠の設置可能数が増えました！", 13, {size.width / 2, size.height - 210});
    map_fx::text(panel, "[レベルアップ報酬]", 12, {size.width / 2, size.height - 245});
    auto* egg = frameSprite("egg.png");
    egg->setRotation(-24);
    egg->setPosition(size.width / 2 - 20, size.height - 280);
    panel->addChild(egg, 2);
    map_fx::text(panel, map_fx::format("×%d", reward), 15, {size.width / 2 + 20, size.height - 280});
    auto* ok = spriteButton("button_ok.png", [this, reward](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        item->setEnabled(false);
        map_fx::playEffect("button55.mp3");
        map_fx::pressPulse(item);
        // Balances are read at the tap and not when the popup was built, so changes made in
        // between are kept. The button is already disabled, so the reward is paid once.
        pointChange(settings::silverCoin.get(), settings::goldCoin.get() + reward, true, 0.2f);
        map_fx::after(this, map_fx::kPressDelay, [this] { removeChildByTag(kLevelPopupTag); });
    });
    ok->setTag(kOkItemTag);
    ok->setPosition(size.width / 2, 20);
    auto* menu = engine::Menu::create(ok);
    menu->setDefaultItem(ok);
    menu->setPosition(0, 0);
    panel->addChild(menu, 30, kOkMenuTag);
}
