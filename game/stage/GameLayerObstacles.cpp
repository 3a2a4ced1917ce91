// Stones and grass that block traps until broken with a hammer or cut with the sickle.
#include <algorithm>
#include <functional>
#include <string>

#include "common/TextFormat.h"
#include "engine/core/Actions.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/data/ItemUnits.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/BirdPlaces.h"
#include "game/stage/GameLayer.h"
#include "game/stage/ItemPopup.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/ModalLayer.h"

namespace {

// Puts a stage's obstacles on the field and takes the player through removing them. A tap opens
// the tool popup, which either uses up an owned tool or charges feathers, then hands over to
// breakStone or readySickle. A stone goes by a chain of timers, while a laid sickle waits for a
// drag to the right that ends in doGrassCut. One index ties the state together: obstacle i has the
// tag kObstacleTag + i, the slot i in obstacleRemoving_ and the number i + 1 in the block data.
constexpr int kToolItemType = 3;
constexpr int kHintTag = 555;
constexpr int kSickleZ = 100;
constexpr int kHammerZ = 50;
constexpr int kNoFeathersError = 5;
constexpr float kSickleY = 120;
constexpr float kSickleDragY = 170;
constexpr float kSickleReach = 90;

// itemNo is looked up among the items of type kToolItemType to find owned units; price is charged
// in feathers when there are none.
struct Tool {
    int itemNo;
    int price;
    const char* picture;
    const char* name;
    const char* about;
};

const Tool kSmallHammer{5, 500, "hammer1.png", "小ハンマー",
                        "小さな石を砕いて取り除く。\n大きな石には使えない。"};
const Tool kLargeHammer{6, 1000, "hammer2.png", "大ハンマー",
                        "大きな石を砕いて取り除く。\n小さな石には使えない。"};
const Tool kSickle{7, 300, "kama.png", "草刈鎌", "邪魔な草を刈り取る\nすぐ刃こぼれする"};

// A kind that is neither grass nor a large stone gets the small hammer.
const Tool& toolFor(int kind) {
    if (kind == ObstacleLayout::kGrass) return kSickle;
    return kind == ObstacleLayout::kLargeStone ? kLargeHammer : kSmallHammer;
}

}  // namespace

// Builds the obstacles from the stage's row and leaves out those already removed. A stage without
// a row keeps obstaclesPresent_ false and gets no sprites.
void GameLayer::initBlockSet() {
    obstaclesPresent_ = false;
    obstacleRemoving_.fill(false);
    // Before block_data is read: grass cut on an earlier day stands again.
    if (area_ == 6) Util::regrowGrassOnNewDay();
    obstacleLayout_ = ObstacleLayout::read(area_, stage_);
    if (!obstacleLayout_.hasRow) return;
    obstaclesPresent_ = true;
    IntRow removed = Util::getBlockData(area_, stage_);
    for (int i = 0; i < ObstacleLayout::kMaxObstacles; ++i) {
        const ObstacleLayout::Entry* entry = obstacleLayout_.at(i);
        // Block data counts from 1: the obstacle at index 2 is left out when the list holds 3.
        if (!entry || std::find(removed.begin(), removed.end(), i + 1) != removed.end()) continue;
        bool grass = entry->kind == ObstacleLayout::kGrass;
        auto* sprite = frameSprite(grass ? "grass.png" : common::formatText("stone%d.png", entry->kind));
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
        sprite->setPosition(static_cast<float>(entry->x), static_cast<float>(entry->y));
        // Grass is drawn two steps above a stone standing at the same y: with a depth zorder of
        // 10, a stone gets 11 and grass 13.
        int z = BirdPlaces::depth(static_cast<float>(entry->y)).zorder + 1 + (grass ? 2 : 0);
        field_->addChild(sprite, z, kObstacleTag + i);
    }
    // The stored flag outlives the screen, so a sickle that was laid but not yet used is put back
    // here.
    if (settings::kama_(area_, stage_).get()) laySickle();
}

// True when the obstacle can be tapped: no modal is open, it still stands and it isn't already
// being removed. The range test has to come before obstacleRemoving_ is indexed, and a true result
// also means that at(index) is not null, which the callers rely on.
bool GameLayer::obstacleOpens(int index) const {
    if (getChildByTag(kModalTag) || index < 0 || index >= ObstacleLayout::kMaxObstacles) return false;
    if (obstacleRemoving_[index] || !field_->getChildByTag(kObstacleTag + index)) return false;
    return obstacleLayout_.at(index) != nullptr;
}

void GameLayer::popBlockSelect(int index) {
    if (!obstacleOpens(index) || obstacleLayout_.at(index)->kind == ObstacleLayout::kGrass) return;
    openToolPopup(index);
}

// The kind isn't tested here; openToolPopup chooses the tool.
void GameLayer::popGrassSelect(int index) {
    if (!obstacleOpens(index)) return;
    openToolPopup(index);
}

void GameLayer::openToolPopup(int index) {
    // Grass takes the sickle in area 6 whatever the row says; stones take the hammer of their size.
    int kind = area_ == 6 ? ObstacleLayout::kGrass : obstacleLayout_.at(index)->kind;
    const Tool& tool = toolFor(kind);
    playEffect("button55.mp3");
    removeChildByTag(kPointerTag);
    const item_units::Units units = item_units::unitsOf(Util::getItemData(kToolItemType), tool.itemNo);
    const int owned = units.count;
    const int firstUnit = units.first;
    auto* obstacle = field_->getChildByTag(kObstacleTag + index);
    // The popup opens on the layer, not on the field, so the point is converted to world space.
    // Obstacles are anchored at their foot, and half the height moves the point to their middle.
    engine::Vec2 from = field_->convertToWorldSpace(obstacle->getPosition() +
                                                    engine::Vec2(0, obstacle->getContentSize().height / 2));
    // Paired with the pauseBirds(true) that runs when the popup has closed.
    pauseBirds(false);
    ItemPopup popup = ItemPopup::open(*this, "popupE.png", from, kModalTag, ModalLayer::kZOrder);
    popup.showTool(tool.picture, tool.name, owned, tool.about);
    bool grass = kind == ObstacleLayout::kGrass;
    // Shared by both forms of the popup. The menu is disabled first, so a second tap during the
    // half-second close can't answer again.
    auto closeNow = [this, popup](engine::Ref* sender) {
        playEffect("button12.mp3");
        if (auto* menu = senderMenu(sender)) menu->setEnabled(false);
        popup.close(0.5f, [this] { pauseBirds(true); });
    };
    if (owned > 0) {
        popup.askUse(
            [this, popup, index, firstUnit, grass](engine::Ref* sender) {
                playEffect("button35.mp3");
                if (auto* menu = senderMenu(sender)) menu->setEnabled(false);
                if (grass)
                    readySickle(firstUnit, popup);
                else
                    breakStone(index, firstUnit, popup);
            },
            closeNow);
        return;
    }
    popup.offerPrice(
        tool.price,
        [this, popup, index, grass, price = tool.price](engine::Ref* sender) {
            playEffect("button35.mp3");
            auto* item = dynamic_cast<engine::MenuItem*>(sender);
            pressButton(item, [this, popup, index, grass, price, menu = senderMenu(sender)] {
                // The balance is read when it is charged: a credit that landed during the press counts.
                if (!spendFeathers(price, 0.5f)) {
                    showItemError(kNoFeathersError);
                    if (menu) menu->setEnabled(true);
                    return;
                }
                // Unit 0 means the tool was just paid for with feathers, so neither path deletes
                // an item.
                if (grass)
                    readySickle(0, popup);
                else
                    breakStone(index, 0, popup);
            });
        },
        closeNow);
}

// Plays out on one time line: the hammer turns from 1.1 s, the removal is recorded at 1.0 s, the
// sound comes at 1.3 s, the broken picture at 1.6 s, and the sprite is gone at about 2.7 s. unitId
// is the owned hammer to use up, or 0.
void GameLayer::breakStone(int index, int unitId, ItemPopup popup) {
    auto* stone = field_->getChildByTag(kObstacleTag + index);
    if (!stone) return;
    int kind = obstacleLayout_.at(index)->kind;
    auto* hammer = frameSprite(common::formatText("hammer%d.png", kind));
    hammer->setAnchorPoint(engine::Vec2(0.5f, 0));
    hammer->setPosition(stone->getContentSize().width + 50, 0);
    // As a child of the stone, the hammer leaves the field together with it.
    stone->addChild(hammer, kHammerZ);
    hammer->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.1f), engine::RotateTo::create(0.15f, -45)));
    afterSeconds(*this, 1.0f, [this, index, unitId, kind, popup] {
        if (unitId != 0) {
            Util::deleteItemData(unitId);
            popup.countDown();
        }
        // Recorded before the animation plays, so the removal doesn't depend on it finishing. The
        // flag then keeps the obstacle closed to taps while its sprite is still fading.
        Util::delBlock(area_, stage_, index + 1);
        obstacleRemoving_[index] = true;
        popup.close(0.1f, [this] { pauseBirds(true); });
        afterSeconds(*this, 0.3f, [this] { playEffect("striking.mp3"); });
        afterSeconds(*this, 0.6f, [this, index, kind] {
            // Looked up again by tag, because the sprite may have left the field since the timer
            // was set.
            auto* broken = dynamic_cast<engine::Sprite*>(field_->getChildByTag(kObstacleTag + index));
            if (!broken) return;
            broken->setDisplayFrameByName(common::formatText("stone%d_2.png", kind));
            broken->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f),
                                                       engine::DelayTime::create(0.1f),
                                                       engine::RemoveSelf::create()));
        });
        // Shown once, and only on stage 1 after an owned hammer was used; a hammer paid for on the
        // spot doesn't trigger it.
        if (unitId != 0 && !settings::isHammerDo.get() && stage_ == 1) {
            settings::isHammerDo.store(true);
            showTutorialPage(46);
        }
    });
}

// Lays the sickle and stores that fact at once; the cutting itself waits for the drag. A sickle
// paid with feathers closes the popup straight away, while an owned one is deducted a second
// later.
void GameLayer::readySickle(int unitId, ItemPopup popup) {
    laySickle();
    settings::kama_(area_, stage_).store(true);
    if (unitId == 0) {
        popup.close(0.1f, [this] { pauseBirds(true); });
        return;
    }
    // Until grass has been cut once, a finger shows the stroke. With a span from 100 to 250 it
    // glides from 60 to 320, fades, jumps back unseen and starts over. doGrassCut removes it by
    // its tag.
    if (!settings::do_kama.get()) {
        float from = static_cast<float>(obstacleLayout_.spanMin - 40);
        float to = static_cast<float>(obstacleLayout_.spanMax + 70);
        auto* hint = frameSprite("finger.png");
        hint->setPosition(from, 140);
        field_->addChild(hint, kSickleZ + 1, kHintTag);
        hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(1.0f, engine::Vec2(to, 140)), engine::FadeOut::create(0.2f),
            engine::MoveTo::create(0, engine::Vec2(from, 140)), engine::DelayTime::create(0.5f),
            engine::FadeIn::create(0.2f))));
    }
    afterSeconds(*this, 1.0f, [this, unitId, popup] {
        Util::deleteItemData(unitId);
        popup.countDown();
        popup.close(0.1f, [this] { pauseBirds(true); });
    });
}

// Keeps at most one sickle on the field, so calling it again is harmless.
void GameLayer::laySickle() {
    if (field_->getChildByTag(kSickleTag)) return;
    auto* sickle = frameSprite(kSickle.picture);
    sickle->setAnchorPoint(engine::Vec2(0.5f, 0));
    sickle->setPosition(static_cast<float>(obstacleLayout_.spanMin - 40), kSickleY);
    field_->addChild(sickle, kSickleZ, kSickleTag);
}

// Takes hold of the sickle if the point lies on it and no modal is open; the result tells whether
// it was taken.
bool GameLayer::touchSickle(const engine::Vec2& point) {
    auto* sickle = field_->getChildByTag(kSickleTag);
    if (!sickle || getChildByTag(kModalTag)) return false;
    if (!sickle->getBoundingBox().containsPoint(field_->convertToNodeSpace(point))) return false;
    sickle->setRotation(-80);
    sickle->setPosition(sickle->getPosition() + engine::Vec2(70, 50));
    // Starting from 0 lets the first move to a positive x count.
    sickleLastX_ = 0;
    return true;
}

// Follows the finger to the right only; a step back or a standstill is ignored. The sprite runs 90
// ahead of the finger, and the cut comes once the finger is 90 past the span: with spanMax 250, at
// x 340.
void GameLayer::moveSickle(const engine::Vec2& point) {
    auto* sickle = field_->getChildByTag(kSickleTag);
    float x = field_->convertToNodeSpace(point).x;
    if (!sickle || x <= sickleLastX_) return;
    sickle->setPosition(x + kSickleReach, kSickleDragY);
    sickleLastX_ = x;
    if (x >= obstacleLayout_.spanMax + kSickleReach) {
        // The hold ends first, since doGrassCut removes the sprite being dragged.
        sickleHeld_ = false;
        doGrassCut();
    }
}

// Letting go before the cut puts the sickle back where laySickle placed it, so the stroke must be
// made anew.
void GameLayer::releaseSickle() {
    auto* sickle = field_->getChildByTag(kSickleTag);
    if (!sickle) return;
    sickle->setRotation(0);
    sickle->setPosition(static_cast<float>(obstacleLayout_.spanMin - 40), kSickleY);
}

// One stroke clears every obstacle sprite still standing, not just one.
void GameLayer::doGrassCut() {
    if (!obstacleLayout_.hasRow) return;
    field_->removeChildByTag(kSickleTag);
    playEffect("shu.mp3");
    for (int i = 0; i < ObstacleLayout::kMaxObstacles; ++i) {
        auto* grass = dynamic_cast<engine::Sprite*>(field_->getChildByTag(kObstacleTag + i));
        // Slots that are empty or already fading are passed over, so nothing is recorded twice.
        if (!grass || obstacleRemoving_[i]) continue;
        obstacleRemoving_[i] = true;
        grass->setDisplayFrameByName("grass2.png");
        grass->runAction(engine::Sequence::create(
            engine::FadeOut::create(1.0f), engine::DelayTime::create(0.1f), engine::RemoveSelf::create()));
        Util::delBlock(area_, stage_, i + 1);
    }
    // From here on initBlockSet no longer lays a sickle for this stage.
    settings::kama_(area_, stage_).store(false);
    if (!settings::do_kama.get()) {
        settings::do_kama.store(true);
        field_->removeChildByTag(kHintTag);
    }
    if (!settings::isGrassCut.get() && stage_ == 1) {
        settings::isGrassCut.store(true);
        showTutorialPage(57);
    }
}
