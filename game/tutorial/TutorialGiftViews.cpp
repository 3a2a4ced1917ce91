// The gift panel and the lent-trap notice.
#include "common/TextFormat.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/tutorial/TutorialGifts.h"
#include "game/tutorial/TutorialLayer.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/OverlayOpener.h"

namespace {

constexpr int kSandPage = 15;
constexpr int kSandStepNo = 14;
constexpr float kEggRollDelay = 0.8f;

// Credits the gift. Eggs (tool 0) are added to the current egg total, so 5 eggs and a count of 3
// make 8, while the feathers are passed on unchanged.
void store(const TutorialGift& gift, OverlayOpener& opener) {
    if (gift.tool == 0) {
        opener.pointChange(settings::silverCoin.get(), settings::goldCoin.get() + gift.count, true,
                           kEggRollDelay);
        return;
    }
    // One call per unit: page 15 with a count of 3 registers tool 2 three times.
    for (int i = 0; i < gift.count; ++i) Util::regItemData(3, gift.tool);
    if (gift.page == kSandPage) settings::step_no.store(kSandStepNo);
    // Pages 46 and 57 mark the stage starts (45 and 56) that offered them.
    if (gift.page == 46 || gift.page == 57) settings::isViewStep_(gift.page - 1).store(true);
}

}  // namespace

void TutorialLayer::viewStep_3(int no, std::function<void()> afterwards) {
    const TutorialGift* gift = tutorialGift(no);
    if (!gift) {
        // Nothing to show: an empty swallowing overlay would block the screen for good.
        engine::logWarning("tutorial: page %d gives no gift", no);
        removeFromParent();
        return;
    }
    engine::Sprite* panel = addPanel("popupE.png");
    engine::Size size = panel->getContentSize();
    ShownPrize prize = shownPrize(*gift);
    if (prize.picture.empty()) engine::logWarning("tutorial: no prize row names the gift of page %d", no);
    auto* picture = frameSprite(prize.picture);
    picture->setPosition(size.width / 2, size.height / 2 + 50);
    panel->addChild(picture, 2, kPictureTag);
    addText(panel, prize.name, 14, engine::Vec2(size.width / 2, size.height / 2 - 5), kNameTag);
    addText(panel, std::to_string(gift->count) + "個もらった。\n早速使ってみよう", 14,
            engine::Vec2(size.width / 2, size.height / 2 - 50), kNoteTag);
    // Stored when the panel is built, not on OK, so the gift is credited even if the button is
    // never tapped; a further call for the same page credits it again.
    store(*gift, opener_);
    addOkButton(panel, [this, afterwards = std::move(afterwards)] {
        // The panel goes first. The empty overlay stays over the screen while `afterwards` runs
        // and keeps swallowing touches until closeThen takes it away.
        removeChildByTag(kPanelTag);
        closeThen(afterwards, false);
    });
}

// The area and stage are ignored; the trap number alone picks the name, picture and scale.
void TutorialLayer::viewStep_4(int, int, int trap, std::function<void()> afterwards) {
    engine::Sprite* panel = addPanel("popupE.png");
    engine::Size size = panel->getContentSize();
    std::string name;
    // The name stays empty when no row carries the trap number, and the label is then blank.
    for (const TextRow& row : Util::getAllTrapAbout()) {
        if (!row.empty() && Util::toInt(row[0]) == trap) name = row.size() > 1 ? row[1] : "";
    }
    auto* picture = frameSprite(common::formatText("trap%02d_1.png", trap));
    picture->setScale(lentTrapScale(trap));
    picture->setPosition(size.width / 2, size.height / 2 + 50);
    panel->addChild(picture, 2, kPictureTag);
    addText(panel, name, 14, engine::Vec2(size.width / 2, size.height / 2 - 5), kNameTag);
    addText(panel, "貸してもらった", 14, engine::Vec2(size.width / 2, size.height / 2 - 50), kNoteTag);
    // Here the overlay is removed before `afterwards` runs, the reverse of the gift panel's order.
    addOkButton(panel, [this, afterwards = std::move(afterwards)] { closeThen(afterwards, true); });
}
