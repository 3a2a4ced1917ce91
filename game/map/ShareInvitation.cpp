/*
 * Draws the share invitation and its thanks popup, and carries a share through flags in the
 * settings. A yes copies the picture, raises shareBirdMode and hands over to the SNS app.
 * shareUpdate() acts once it finds isBirdShareUpdate set, shows the thanks if isShareSuccess is
 * set too, and clears all three flags. The egg is paid by the OK button of the thanks, not by the
 * share itself.
 */
#include "game/map/ShareInvitation.h"

#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/map/MapLayer.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kTwitter = 1;
constexpr float kLineGap = 18;
const engine::Color4B kInk(84, 56, 71, 255);
const engine::Color4B kRed(255, 0, 0, 255);

}  // namespace

ShareInvitation* ShareInvitation::open(MapLayer& map) {
    // Null when an invitation is already on the map, so two never stack.
    if (map.getChildByTag(kTag)) return nullptr;
    auto* invitation = engine::makeAutoreleased<ShareInvitation>(map);
    map.addChild(invitation, kTag, kTag);
    return invitation;
}

ShareInvitation::ShareInvitation(MapLayer& map) : map_(map) {}

bool ShareInvitation::init() {
    ModalLayer::init();
    engine::Size win = getContentSize();
    auto* panel = frameSprite("popupB.png");
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 1, kPanelTag);
    engine::Size size = panel->getContentSize();
    auto* ribbon = frameSprite("pleaseshare1.png");
    ribbon->setPosition(size.width / 2, size.height - 30);
    panel->addChild(ribbon, 2);
    auto* guide = frameSprite("pleaseshare2.png");
    guide->setPosition(size.width / 2, size.height - 100);
    panel->addChild(guide, 2);
    const char* lines[] = {"遊んでくれてありがとうございます！", "ツイッターでぴよもりを",
                           "みんなに広めてみませんか？", "お礼にタマゴ１個をプレゼント！"};
    // The lines run down 18 apart, so the fourth ends up 20 + 54 = 74 below the panel's middle.
    float y = size.height / 2 - 20;
    for (const char* line : lines) {
        auto* text = uiText(line, 11, line == lines[3] ? kRed : kInk);
        text->setPosition(size.width / 2, y);
        panel->addChild(text, 2);
        y -= kLineGap;
    }
    auto* question = uiText("ツイッターでシェアしますか？", 11);
    question->setPosition(size.width / 2, 48);
    panel->addChild(question, 2);

    auto* yes = spriteButton("button_yes.png", [this](engine::Ref* s) { pushSharePop(s); });
    yes->setTag(kYesItem);
    auto* no = spriteButton("button_no.png", [this](engine::Ref* s) { pushSharePop(s); });
    no->setTag(kNoItem);
    auto* menu = engine::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(10);
    menu->setPosition(size.width / 2, 25);
    panel->addChild(menu, 3, kMenuTag);
    return true;
}

void ShareInvitation::pushSharePop(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    // Either answer, not just a yes, sets a date kWaitAfterAnswer ahead. The flush comes before
    // share() can hand over to another app.
    settings::lastShareDate.set(Util::futureDateStr(kWaitAfterAnswer));
    settings::lastView_place.set(0);
    settings::flush();
    bool yes = item->getTag() == kYesItem;
    GameSound::playEffect(yes ? GameSound::kButton : GameSound::kClose);
    pressButton(item, [this] { removeFromParentAndCleanup(true); });
    // share() is static and uses nothing of this invitation, so it does not matter when the
    // removal above runs.
    if (yes) share();
}

bool ShareInvitation::share() {
    auto& files = engine::FileUtils::instance();
    std::string picture = files.getStringFromFile(files.fullPathForFilename(kPicture));
    std::string copy = files.getWritablePath() + kPicture;
    // An empty read counts as a failure just like a failed write. Clearing shareBirdMode leaves no
    // share in progress that would wait for an answer.
    if (picture.empty() || !files.writeStringToFile(picture, copy)) {
        engine::logWarning("share: the picture [%s] could not be copied; nothing is shared", kPicture);
        settings::shareBirdMode.store(false);
        return false;
    }
    settings::shareBirdMode.store(true);
    AppPlatform::callSNSApp(kShareText, kTwitter, copy);
    return true;
}

void ShareInvitation::shareUpdate(MapLayer& map) {
    if (!settings::isBirdShareUpdate.get()) return;
    // Only a success replaces the date set at the answer with the longer wait, 345600 instead of
    // 172800; otherwise the earlier date stands.
    if (settings::isShareSuccess.get()) {
        popShareThanks(map);
        settings::lastShareDate.set(Util::futureDateStr(kWaitAfterShare));
    }
    // Cleared whatever the result, so that one answer is handled once. Flags left set would bring
    // the thanks, and its egg, back on a later call.
    settings::shareBirdMode.set(false);
    settings::isShareSuccess.set(false);
    settings::isBirdShareUpdate.set(false);
    settings::flush();
}

void ShareInvitation::popShareThanks(MapLayer& map) {
    if (map.getChildByTag(kThanksTag)) return;
    auto* layer = ModalLayer::create();
    map.addChild(layer, kThanksTag, kThanksTag);
    engine::Size win = layer->getContentSize();
    auto* panel = frameSprite("popupA.png");
    panel->setPosition(win.width / 2, win.height / 2);
    layer->addChild(panel, 1, kPanelTag);
    engine::Size size = panel->getContentSize();
    auto* thanks = uiText("シェアありがとうございました！", 13);
    thanks->setPosition(size.width / 2, size.height - 40);
    panel->addChild(thanks, 2);
    auto* gift = uiText("お礼にタマゴ１個プレゼント", 12, kRed);
    gift->setPosition(size.width / 2, size.height - 66);
    panel->addChild(gift, 2);
    MapLayer* owner = &map;
    auto* ok = spriteButton("button_ok.png", [owner, layer](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kButton);
        // The egg is one gold coin; silver is passed on unchanged. Both counts are read at the
        // press rather than when the popup is built, so coins gained or spent in between are kept.
        owner->pointChange(settings::silverCoin.get(), settings::goldCoin.get() + 1, true, 0.2f);
        pressButton(dynamic_cast<engine::MenuItem*>(sender),
                    [layer] { layer->removeFromParentAndCleanup(true); });
    });
    ok->setTag(1);
    auto* menu = engine::Menu::create(ok);
    menu->setDefaultItem(ok);
    menu->setPosition(size.width / 2, 30);
    panel->addChild(menu, 3);
}
