/*
 * Shows a picture with a yes and a no button over the map. Both buttons end in pushReviewPop(),
 * which tells them apart by tag, sends the store page's URL to the host and stores isReview only
 * on a yes, then removes the invitation either way.
 */
#include "game/map/ReviewInvitation.h"

#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/host/GameConfig.h"
#include "game/host/HostCommands.h"
#include "game/map/MapLayer.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"

ReviewInvitation* ReviewInvitation::open(MapLayer& map) {
    auto* invitation = create();
    map.addChild(invitation, kZOrder, kTag);
    return invitation;
}

ReviewInvitation* ReviewInvitation::create() {
    return engine::makeAutoreleased<ReviewInvitation>();
}

bool ReviewInvitation::init() {
    ModalLayer::init();
    engine::Size win = getContentSize();
    auto* picture = frameSprite("gm_review1.png");
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture, 1, kPictureTag);
    auto* yes = spriteButton("gm_review2.png", [this](engine::Ref* s) { pushReviewPop(s); });
    yes->setTag(kYesItem);
    auto* no = spriteButton("gm_review3.png", [this](engine::Ref* s) { pushReviewPop(s); });
    no->setTag(kNoItem);
    auto* menu = engine::Menu::create(yes, no);
    menu->alignItemsVerticallyWithPadding(6);
    menu->setPosition(win.width / 2, win.height / 2 - 110);
    addChild(menu, 2, kMenuTag);
    return true;
}

void ReviewInvitation::pushReviewPop(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // A sender that is not the yes item, even one that is no node at all, counts as a no.
    if (item && item->getTag() == kYesItem) {
        GameSound::playEffect(GameSound::kButton);
        HostCommands::send(GameConfig::storePageUrl(), HostCommands::kNoticeUrl);
        settings::isReview.store(true);
    } else {
        GameSound::playEffect(GameSound::kClose);
    }
    // Comes last: the removal may destroy the invitation, so nothing of it is used afterwards.
    removeFromParentAndCleanup(true);
}
