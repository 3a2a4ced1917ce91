// A turn of the machine: the dial, the eggs let through the gate, their landings, the durable draw
// and the prizes confirmed one by one.
#include <cmath>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/gacha/Egg.h"
#include "game/gacha/GachaDraws.h"
#include "game/gacha/GachaLayer.h"
#include "game/gacha/GachaPrizes.h"
#include "game/gacha/GachaWorld.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/OverlayOpener.h"
#include "game/ui/PopupPanel.h"
#include "game/ui/UiText.h"

namespace {

// Degrees of drag that make one dial step. The turn starts on step 37, the first above
// kDialStepsToTurn, so it takes at least 37 * 20 = 740 degrees of drag.
constexpr float kDialStep = 20;
constexpr float kEggChargeRoll = 0.2f;
constexpr engine::Vec2 kGateExit{180, 230};
constexpr float kEnableDelay = 0.2f;
constexpr float kLandingTimeout = 6.0f;
constexpr float kSettleFreeze = 0.3f;
constexpr float kDrawDelay = 2.5f;
constexpr float kPopupInterval = 0.5f;
constexpr float kPopupGrow = 0.2f;
constexpr float kClaimRemove = 1.0f;
// Longer than kClaimRemove, so the last popup goes at 1.0 seconds, before finishTurn clears the
// screen at 1.2.
constexpr float kTurnReset = 1.2f;
constexpr int kFewEggs = 6;
constexpr float kNearY = 246;
constexpr float kNearX = 139;

// Both bounds are exclusive: (140, 245) is near the gate, (139, 245) is not.
bool isNearGate(engine::Vec2 p) {
    return p.y < kNearY && p.x > kNearX;
}

}  // namespace

// Counts clockwise drag, seen as a falling angle. A move under 20 degrees keeps the reference
// angle, so a slow drag adds up until it makes a step. After the last step the counter stays above
// kDialStepsToTurn until finishTurn, which keeps further dragging from charging again.
void GachaLayer::moveRever(float a) {
    if (dialSteps_ > kDialStepsToTurn || draws_ == 0 || getChildByTag(kChoiceTag)) return;
    // Zero means that there is no reference angle yet. Taking one degree above the first angle
    // gives a difference of 1, so the first call counts no step.
    if (lastAngle_ == 0) lastAngle_ = a + 1;
    if (a >= lastAngle_) {
        if (!(a > 150 && lastAngle_ < -150)) return;
        // Clockwise across the wrap the angle jumps up, so the old one is lifted by a full circle:
        // going from -170 to 165, the reference becomes 190 and the difference 25, which is a
        // step.
        lastAngle_ += 360;
    }
    // More than half a turn at once is an anticlockwise pass across the wrap, not a clockwise step.
    if (std::fabs(a - lastAngle_) < kDialStep || std::fabs(a - lastAngle_) > 180) return;
    // Uses the count before it grows: the first step leaves the dial at 0 and the thirty-seventh
    // puts it at 36 * 20 = 720 degrees, two full turns.
    if (engine::Node* dial = background()->getChildByTag(kDialTag)) dial->setRotation(dialSteps_ * kDialStep);
    lastAngle_ = a;
    dialSteps_ += 1;
    GameSound::playEffect("button58.mp3");
    if (dialSteps_ <= kDialStepsToTurn) return;

    opener_.screen().removeChildByTag(kModalTag);
    opener_.screen().addChild(ModalLayer::create(), kModalTag, kModalTag);
    // The charge and the mark of the paid turn go out in one flush; the draw turns the mark into owed
    // prizes.
    turn_ = settings::gachaTurnPaid.get() + 1;
    // GachaPrizes::settle reads these three settings to draw the turn if the run ends before the
    // draw is stored, so they must be set before the balance change or flush below.
    settings::gachaTurnPaid.set(turn_);
    settings::gachaTurnDraws.set(draws_);
    settings::gachaTurnBonus.set(bonusPlay_);
    if (bonusPlay_) {
        settings::isGachaBonus.set(false);
        settings::flush();
        opener_.refreshBadgeLabel();
    } else {
        // Each egg costs one gold coin; silver is passed on unchanged.
        opener_.pointChange(settings::silverCoin.get(), settings::goldCoin.get() - draws_, true,
                            kEggChargeRoll);
    }
    if (engine::Node* dial = background()->getChildByTag(kDialTag))
        if (engine::Node* guide = dial->getChildByTag(kGuideTag)) guide->setVisible(false);
    // Five draws ask for moveStopper at 0, 1, 2, 3 and 4 seconds. They go through later because
    // releasing an egg changes the physics world.
    for (int i = 0; i < draws_; ++i) later(static_cast<float>(i), [this] { moveStopper(); });
}

// The result is an index into `waiting`, not an egg index, or -1 when nothing waits.
int GachaLayer::pickEgg(const std::vector<engine::Vec2>& waiting, int inMachine) {
    if (waiting.empty()) return -1;
    if (inMachine < kFewEggs) return 0;
    for (size_t i = 0; i < waiting.size(); ++i)
        if (isNearGate(waiting[i])) return static_cast<int>(i);
    // Ends as the lowest y among the eggs at 246 or above, not the highest. With heights 300, 260
    // and 270 and no egg near the gate, it becomes 260 and the second egg is taken, the first at
    // 261 or below.
    float top = 500;
    for (engine::Vec2 p : waiting)
        if (p.y >= kNearY) top = std::min(top, p.y);
    for (size_t i = 0; i < waiting.size(); ++i)
        if (waiting[i].y <= top + 1) return static_cast<int>(i);
    return 0;
}

// Builds `indexes` in step with `waiting`, so that the pick can be turned back into an egg index.
void GachaLayer::moveStopper() {
    std::vector<int> indexes;
    std::vector<engine::Vec2> waiting;
    for (int i = 0; i < eggCount(); ++i) {
        const Egg* e = eggs_[static_cast<size_t>(i)];
        if (e->landed || e->released) continue;
        indexes.push_back(i);
        waiting.push_back(world_->position(i));
    }
    // eggCount() still includes the landed eggs of this turn, so the few-eggs rule depends on how
    // many were loaded, not on how many still wait.
    int pick = pickEgg(waiting, eggCount());
    if (pick < 0) {
        engine::logWarning("gacha: no egg left to let through");
        return;
    }
    int index = indexes[static_cast<size_t>(pick)];
    world_->release(index, kGateExit);
    // Set at once, so that the next moveStopper skips this egg and prepareForNext does not freeze
    // it as it falls.
    eggs_[static_cast<size_t>(index)]->released = true;
    GameSound::playEffect("sound02.mp3");
    later(kEnableDelay, [this, index] { world_->setEnabled(index, true); });
    // An egg caught off the floor still counts, so that the turn always reaches its draw.
    later(kLandingTimeout, [this, index] { onLanded(index); });
}

// Must bear late and repeated calls, since the timeout from moveStopper comes even for an egg that
// has landed. The landed flag makes an egg count once, and a timeout left from a finished turn
// stops at the zero draws_.
void GachaLayer::onLanded(int index) {
    if (index < 0 || index >= eggCount() || draws_ == 0) return;
    Egg* e = eggs_[static_cast<size_t>(index)];
    if (e->landed || !e->released) return;
    e->setLocalZOrder(e->getTag() + 100);
    e->landed = true;
    settleRequest_ = true;
    ++landed_;
    // This order ties the later steps together: entry n here is the egg of prize n in the draw,
    // the popup and the grant.
    landingOrder_.push_back(index);
    if (engine::Node* tapestry = background()->getChildByTag(kCountTapestryTag)) {
        if (auto* label = tapestry->getChildByTag<engine::Label>(kCountLabelTag))
            label->setString(std::to_string(eggCount() - landed_));
    }
    if (landed_ == draws_) scheduleOnce([this](float) { gachaPrizeView(); }, kDrawDelay, "draw");
}

// Lets the eggs still in the machine move for 0.3 seconds to fill gaps, then freezes them.
// Released eggs are left out of the freeze, or one on its way to the floor would stop in the air.
void GachaLayer::prepareForNext() {
    for (int i = 0; i < eggCount(); ++i)
        if (!eggs_[static_cast<size_t>(i)]->landed) world_->setEnabled(i, true);
    later(kSettleFreeze, [this] {
        for (int i = 0; i < eggCount(); ++i)
            if (!eggs_[static_cast<size_t>(i)]->released) world_->setEnabled(i, false);
    });
}

void GachaLayer::gachaPrizeView() {
    if (!opener_.screen().getChildByTag(kModalTag))
        opener_.screen().addChild(ModalLayer::create(), kModalTag, kModalTag);
    std::vector<GachaPrizes::DrawnEgg> drawn;
    for (int index : landingOrder_) {
        const IntRow& row = eggRows_[static_cast<size_t>(index)];
        drawn.push_back({row[0], row[1]});
    }
    // The positions of the remaining eggs are saved inside the draw's transaction, so they and the
    // taken eggs are stored together or not at all. If storing fails, the result is empty and no
    // popup is scheduled.
    prizes_ = GachaPrizes::drawTurn(turn_, level_, bonusPlay_, drawn, [this] {
        for (int i = 0; i < eggCount(); ++i) {
            if (eggs_[static_cast<size_t>(i)]->landed) continue;
            engine::Vec2 p = world_->position(i);
            Util::updateGachaPos(eggRows_[static_cast<size_t>(i)][0], static_cast<int>(p.x),
                                 static_cast<int>(p.y), static_cast<int>(world_->rotation(i)));
        }
    });
    for (int n = 0; n < static_cast<int>(prizes_.size()); ++n)
        scheduleOnce([this, n](float) { prizePopup(n); }, n * kPopupInterval, "prize" + std::to_string(n));
}

void GachaLayer::prizePopup(int n) {
    engine::Node* modal = opener_.screen().getChildByTag(kModalTag);
    if (!modal || n >= static_cast<int>(prizes_.size())) return;
    const GachaOwed::Prize& prize = prizes_[static_cast<size_t>(n)];
    Egg* e = eggs_[static_cast<size_t>(landingOrder_[static_cast<size_t>(n)])];
    engine::Vec2 start = e->getPosition();
    // A position of exactly (0, 0) is treated as unset, and the popup then grows from the
    // background's position.
    if (start == engine::Vec2()) start = background()->getPosition();
    start = background()->convertToWorldSpace(start);

    auto* layer = ModalLayer::create();
    // Earlier prizes lie on top: popup 0 has order 10, popup 1 has 9. They are therefore confirmed
    // in the order in which pushPrizeGet counts its claims.
    modal->addChild(layer, 10 - n, kPrizePopupBase + n);
    engine::Vec2 centre(layer->getContentSize().width / 2, layer->getContentSize().height / 2);
    auto* panel = frameSprite("popupE.png");
    panel->setPosition(start);
    panel->setScale(0.1f);
    panel->setVisible(false);
    layer->addChild(panel, 1, 2100);
    // Keeps the egg alive until the action has run, even if it has left its parent by then.
    engine::RefPtr<Egg> held(e);
    panel->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([held] {
                                     held->setVisible(false);
                                     GameSound::playEffect("se_maoudamashii_system10.mp3");
                                 }),
                                 engine::Show::create(),
                                 engine::Spawn::create(engine::MoveTo::create(kPopupGrow, centre),
                                                       engine::ScaleTo::create(kPopupGrow, 1.0f))));

    engine::Size size = panel->getContentSize();
    engine::Node* contents = addDelayedContents(*panel, 2);
    char text[160];
    std::snprintf(text, sizeof text, "卵%d", n + 1);
    auto* heading = uiText(text, 14);
    heading->setPosition(size.width / 2, size.height - 30);
    contents->addChild(heading);
    // An egg without a prize still gets a popup with an OK, because the turn ends only when the
    // claims equal the number of entries in prizes_.
    if (prize.no != 0) {
        std::snprintf(text, sizeof text, "item%02d.png", prize.no);
        auto* picture = frameSprite(prize.category == "money" ? "fether.png" : text);
        picture->setPosition(size.width / 2, size.height / 2 + 30);
        contents->addChild(picture);
        auto* name = uiText(GachaDraws::prizeName(prize.name, prize.sum), 14);
        name->setPosition(size.width / 2, size.height / 2 - 25);
        contents->addChild(name);
        std::string lines;
        for (const std::string& part : Util::split(prize.about, '/'))
            lines += (lines.empty() ? "" : "\n") + part;
        auto* about = uiText(lines, 11);
        about->setPosition(size.width / 2, size.height / 2 - 55);
        contents->addChild(about);
    } else {
        auto* none = uiText("はずれ", 14);
        none->setPosition(size.width / 2, size.height / 2);
        contents->addChild(none);
    }
    auto* ok = spriteButton("button_ok.png", [this](engine::Ref* s) { pushPrizeGet(s); });
    auto* menu = engine::Menu::create(ok);
    menu->setPosition(size.width / 2, 25);
    contents->addChild(menu, 1, kPrizeMenuTag);
}

void GachaLayer::pushPrizeGet(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    auto* menu = item ? dynamic_cast<engine::Menu*>(item->getParent()) : nullptr;
    if (!menu || claimed_ >= static_cast<int>(prizes_.size())) return;
    GameSound::playEffect(GameSound::kButton);
    // Claims are counted, not tied to a button, so a second press before this popup is removed
    // would claim the next prize.
    menu->setEnabled(false);
    int n = claimed_++;
    GachaPrizes::grant(prizes_[static_cast<size_t>(n)], &opener_);
    scheduleOnce(
        [this, n](float) {
            if (engine::Node* modal = opener_.screen().getChildByTag(kModalTag))
                modal->removeChildByTag(kPrizePopupBase + n);
        },
        kClaimRemove, "claim" + std::to_string(n));
    if (claimed_ == static_cast<int>(prizes_.size()))
        scheduleOnce([this](float) { finishTurn(); }, kTurnReset, "finishTurn");
}

void GachaLayer::finishTurn() {
    opener_.screen().removeChildByTag(kModalTag);
    dialSteps_ = 0;
    draws_ = 0;
    landed_ = 0;
    claimed_ = 0;
    lastAngle_ = 0;
    bonusPlay_ = false;
    prizes_.clear();
    landingOrder_.clear();
    if (engine::Node* dial = background()->getChildByTag(kDialTag)) dial->setRotation(0);
    bool bonusAvailable = Util::checkGachaStaus();
    // Bodies cannot be destroyed while the world is stepping, so the refill waits for the tick.
    // Until then the zero draws_ keeps the dial still.
    worldChanges_.push_back([this, bonusAvailable] {
        // Bodies and sprites go before the list is cleared, and the list must be empty before
        // initEgg fills the machine again.
        world_->removeEggs();
        for (Egg* e : eggs_) e->removeFromParentAndCleanup(true);
        eggs_.clear();
        initEgg();
        startPopupView(bonusAvailable);
        if (!settings::isFirstGachaResultView.get()) {
            settings::isFirstGachaResultView.store(true);
            opener_.showTutorialPage(kFirstResultPage);
        }
        showTapestries(false);
    });
}
