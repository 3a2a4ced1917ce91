// The map's side of the tutorial and the other screens it opens through MapSeams.
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/ui/FrameSprite.h"

namespace {

// Routes tutorial steps on the map. tutorialView carries out steps 7, 8, 9 and 51 itself by
// placing a guide or a blinking bar or by sliding the background, opens nothing for the numbers
// listed here, and passes the rest to the page overlay installed in MapSeams. showTutorialPage
// goes straight to that overlay. Both first remove the page that is up. The gate and review
// methods forward to their own callbacks in the same way and log a warning when none is installed.
bool endsTheTutorial(int no) {
    for (int end : {21, 24, 27, 31, 32, 38, 40, 42, 45, 52, 54, 56}) {
        if (no == end) return true;
    }
    return false;
}

engine::Sprite* downwardGuide() {
    auto* guide = frameSprite("guide.png");
    guide->setRotation(180);
    return guide;
}

}  // namespace

void MapLayer::tutorialView(int no) {
    removeChildByTag(kTutorialTag);
    switch (no) {
        case 7:
            if (engine::Node* holder = getChildByTag(kAreaMapTag)) {
                engine::Node* bg = background();
                auto* guide = downwardGuide();
                // The guide hangs on the area map, so its place is worked out from the
                // background's: a background at (160, 284) gives (92, 214), the same point as the
                // fallback.
                guide->setPosition(bg ? bg->getPositionX() - 68 : 92, bg ? bg->getPositionY() - 70 : 214);
                holder->addChild(guide, 100);
            }
            return;
        case 8:
            if (engine::Node* bg = background()) {
                auto* guide = downwardGuide();
                guide->setPosition(55, 234);
                // A child of the background, so it moves along with it.
                bg->addChild(guide, 100, kGuideTag);
            }
            return;
        case 9:
            if (engine::Node* popup = getChildByTag(kStagePopupTag)) {
                auto* bar = engine::Sprite::createSolid(engine::Size(110, 3), engine::Color3B::RED);
                bar->setPosition(160, 314);
                bar->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, 1)));
                popup->addChild(bar, 3000);
            }
            return;
        case 51:
            if (engine::Node* bg = background())
                bg->runAction(engine::MoveTo::create(1.0f, {320, bg->getPositionY()}));
            return;
        default:
            break;
    }
    // Checked after the switch, so it affects only steps without a case of their own.
    if (endsTheTutorial(no)) return;
    if (auto& open = MapSeams::instance().tutorialPage) {
        open(*this, no, no == 5 || no == 30);
    } else {
        engine::logWarning("map: tutorial page %d has no overlay yet", no);
    }
}

// Skips the list of ending numbers on purpose-built calls: starCompPop opens page 31 this way,
// which tutorialView would treat as an end and not show.
void MapLayer::showTutorialPage(int no) {
    removeChildByTag(kTutorialTag);
    if (auto& open = MapSeams::instance().tutorialPage) {
        open(*this, no, false);
    } else {
        engine::logWarning("map: tutorial page %d has no overlay yet", no);
    }
}

void MapLayer::popGateView(StagePopup& popup, int stage) {
    if (auto& open = MapSeams::instance().popGateView) {
        open(*this, popup, stage);
    } else {
        engine::logWarning("map: gate %d has no popup yet", stage);
    }
}

void MapLayer::setReviewPop() {
    if (auto& open = MapSeams::instance().setReviewPop) {
        open(*this);
    } else {
        engine::logWarning("map: no review invitation yet");
    }
}
