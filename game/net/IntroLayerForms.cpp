// The title screen's own popups: the terms of use and the nickname form, and the registration.
#include <algorithm>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Audio.h"
#include "engine/svc/Log.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/host/GameConfig.h"
#include "game/host/HostCommands.h"
#include "game/net/IntroLayer.h"
#include "game/net/NicknameRules.h"
#include "game/net/OwnerKey.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/NameBox.h"
#include "game/ui/SceneSeams.h"

namespace {

constexpr float kPolicyRetrySeconds = 1.0f;
constexpr float kRegistDelay = 0.5f;
constexpr float kPartnerPause = 3.0f;
constexpr int kStartSilverCoin = 2000;
const engine::Color4B kBlack(0, 0, 0, 255);

engine::Label* blackText(const std::string& text, float size) {
    auto* label = engine::Label::createWithSystemFont(text, "Helvetica", size, engine::Size(),
                                                      engine::TextHAlignment::Center);
    label->setTextColor(kBlack);
    return label;
}

// The centre height that puts the label just below / above the given edge.
constexpr float kTextGap = 4;
// An edge at 100 and a label 20 high give a centre of 86: the label's top lies 4 below the edge.
float belowOf(float edge, const engine::Node* label) {
    return edge - kTextGap - label->getContentSize().height / 2;
}
// The mirror case: an edge at 100 and a label 20 high give 114.
float aboveOf(float edge, const engine::Node* label) {
    return edge + kTextGap + label->getContentSize().height / 2;
}

}  // namespace

// Everything hangs below one modal layer under `kPolicyTag`, so `pushPolicy` removes the whole
// popup by that tag. Ribbon, links, text and answers are children of the frame and are placed in
// its coordinates, not the screen's.
void IntroLayer::popPolicy() {
    auto* modal = ModalLayer::create();
    addChild(modal, kPolicyTag, kPolicyTag);
    engine::Size v = engine::Director::instance().getVisibleSize();

    engine::Sprite* frame = frameSprite("popupE.png");
    frame->setPosition(v.width / 2, v.height / 2);
    modal->addChild(frame, kPolicyFrameZ, kPolicyFrameTag);
    engine::Size f = frame->getContentSize();

    engine::Sprite* ribbon = frameSprite("ribbon_kiyaku.png");
    ribbon->setPosition(f.width / 2, f.height - 20);
    frame->addChild(ribbon);

    // One handler serves both links; `pushPolicyBtn` tells them apart by the tags set below.
    auto link = [this](engine::Ref* sender) { pushPolicyBtn(sender); };
    auto* terms = spriteButton("button_kiyaku.png", link);
    terms->setTag(kTermsButtonTag);
    auto* privacy = spriteButton("button_privacy.png", link);
    privacy->setTag(kPrivacyButtonTag);
    auto* links = engine::Menu::create(terms, privacy);
    links->alignItemsVerticallyWithPadding(10);
    links->setPosition(f.width / 2, f.height / 2 + 30);
    frame->addChild(links);

    auto* text =
        blackText("本ゲームをプレイするには\n上記の利用規約に同意して\nいただく必要があります。", 10);
    // Below the link buttons even when they are taller than the frame leaves room for.
    float linksHeight = terms->getContentSize().height + 10 + privacy->getContentSize().height;
    // The links are centred 30 above the middle. In a frame 200 high, two buttons of 40 make 90
    // with the padding and end at 85; a text 36 high then goes to 63 instead of the usual 72. With
    // buttons of 30 they end at 95 and the text stays at 72.
    float linksBottom = f.height / 2 + 30 - linksHeight / 2;
    float textY = std::min(f.height / 2 - 28, belowOf(linksBottom, text));
    text->setPosition(f.width / 2, textY);
    frame->addChild(text);

    // A sender that is no menu item becomes null here, which `pushPolicy` treats as a refusal.
    auto answer = [this](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        pressButton(item, [this, item] { pushPolicy(item); });
    };
    auto* disagree = spriteButton("button_nodoui.png", answer);
    disagree->setTag(kDisagreeTag);
    auto* agree = spriteButton("button_doui.png", answer);
    agree->setTag(kAgreeTag);
    auto* answers = engine::Menu::create(disagree, agree);
    answers->alignItemsHorizontallyWithPadding(10);
    answers->setPosition(f.width / 2, 30);
    frame->addChild(answers);
}

// Any sender without the terms tag opens the privacy page. The popup stays open, so the question
// still has to be answered.
void IntroLayer::pushPolicyBtn(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    bool terms = button && button->getTag() == kTermsButtonTag;
    HostCommands::send(terms ? GameConfig::termsPageUrl() : GameConfig::privacyPageUrl(),
                       HostCommands::kNoticeUrl);
}

void IntroLayer::pushPolicy(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Read before the popup is removed, because the button belongs to it.
    bool agreed = button && button->getTag() == kAgreeTag;
    removeChildByTag(kPolicyTag);
    if (!agreed) {
        // A refusal only brings the question back after a second; neither the form nor the checks
        // can be reached from here without agreeing.
        scheduleOnce([this](float) { popPolicy(); }, kPolicyRetrySeconds, "policy");
        return;
    }
    settings::isPolicyOk.store(true);
    if (settings::ownerNo.get() == 0) {
        viewEnterForm();
    } else {
        // Even on this path the tables, the stop flag, the stored files and the atlases are brought up
        // to date: the map needs the downloaded bird frames.
        startChecks();
    }
}

// The parts are added to the layer itself, not to the frame, so all positions count from the
// centre of the screen. The tags on the input box and the menu are how `pushEnterBtn` and
// `editBoxReturn` find them again.
void IntroLayer::viewEnterForm() {
    engine::Size v = engine::Director::instance().getVisibleSize();
    float cx = v.width / 2;
    float cy = v.height / 2;

    engine::Sprite* frame = frameSprite("popupE.png");
    frame->setPosition(cx, cy + 20);
    addChild(frame, kFormZ, kFormTag);

    engine::Sprite* navigator = frameSprite("navigator1.png");
    navigator->setPosition(cx, cy + 60);
    addChild(navigator, kFormZ);

    // Tutorial texts mark their line breaks with "/".
    std::string guideText = Util::getTutorialText(1);
    Util::strReplace(guideText, "/", "\n");
    auto* guide = blackText(guideText, 12);
    float navigatorTop = cy + 60 + navigator->getContentSize().height / 2;
    // Takes the higher of two places. With a navigator 60 high, its top is at cy + 90, and a guide
    // 40 high needs its centre at cy + 114 to clear it, so the fixed cy + 100 gives way.
    guide->setPosition(cx, std::max(cy + 100, aboveOf(navigatorTop, guide)));
    addChild(guide, kFormZ);

    auto* title = blackText("ニックネーム登録", 16);
    title->setPosition(cx, cy + 14);
    addChild(title, kFormZ);

    auto* input = nameBox("10文字以内で入力");
    input->setPosition(cx, cy - 14);
    // Makes the return key arrive in `editBoxReturn`.
    input->setDelegate(this);
    addChild(input, kInputZ, kInputTag);

    auto* ok = spriteButton("button_ok.png", [this](engine::Ref* sender) { pushEnterBtn(sender); });
    ok->setTag(kOkButtonTag);
    auto* menu = engine::Menu::create(ok);
    menu->setPosition(cx, cy - 52);
    addChild(menu, kFormZ, kFormMenuTag);
}

void IntroLayer::pushEnterBtn(engine::Ref*) {
    // Always heard: the sound setting is only written at registration.
    engine::AudioEngine::instance().playEffect(GameSound::kConfirm);
    auto* input = getChildByTag<engine::EditBox>(kInputTag);
    std::string name = input ? input->getText() : "";

    // The popup is added before the name is checked and carries the tag that `editBoxReturn` looks
    // for, so the return key does nothing while the error is open. A good name removes it again
    // unseen.
    auto* error = MyErrorLayer::create();
    addChild(error, kNameErrorZ, kNameErrorTag);
    int code = NicknameRules::check(name);
    if (code != NicknameRules::kOk) {
        error->viewPopup(code, false);
        return;
    }
    error->removeFromParent();
    // The disabled menu blocks a second press and also tells `editBoxReturn` that a registration
    // is under way.
    if (auto* menu = getChildByTag<engine::Menu>(kFormMenuTag)) menu->setEnabled(false);
    // Kept in the layer because the request is sent half a second later and the name is stored
    // only when the answer arrives.
    nickname_ = name;
    showLoading();
    after(kRegistDelay, "regist", &IntroLayer::http_RegistOwner);
}

void IntroLayer::editBoxReturn(engine::EditBox*) {
    // Not while an answer is on its way (the OK menu is off then) or a name error is open.
    auto* menu = getChildByTag<engine::Menu>(kFormMenuTag);
    // The menu is looked up before the name is read, so a missing form also ends here.
    if (!menu || !menu->isEnabled() || getChildByTag(kNameErrorTag)) return;
    pushEnterBtn(menu->getChildByTag(kOkButtonTag));
}

void IntroLayer::http_RegistOwner() {
    // The key must outlive this call: the server gets it now, but it is stored only in
    // `onRegistered`, together with the number it belongs to.
    pendingKey_ = OwnerKey::make();
    ServerRequest::registOwner(nickname_, AppPlatform::getUUID(), pendingKey_)
        .send(this, [this](const engine::HttpResponse& r) { onRegistered(r); });
}

// Every error on this path keeps the loading popup and restarts the title, so the form, whose menu
// is still off, is not left waiting for input.
void IntroLayer::onRegistered(const engine::HttpResponse& response) {
    std::string text;
    if (!readAnswer(response, true, text, true)) return;
    auto ownerNo = ServerAnswers::ownerNo(text);
    if (!ownerNo) {
        // An error page or an empty answer is no owner number: nothing is written.
        showServerError(MyErrorLayer::kNoConnection, true, true);
        return;
    }
    // Reached only with a readable owner number, so a failed registration leaves the stored data
    // untouched.
    Util::init_app();
    Util::init_fileDL();
    Util::regStageData(1, 1);
    Util::regItemData(1, 1);
    settings::ownerNo.set(*ownerNo);
    // Goes into the same flush as the owner number, since later requests that name the owner need
    // both.
    OwnerKey::setting().set(pendingKey_);
    settings::silverCoin.set(kStartSilverCoin);
    settings::goldCoin.set(0);
    settings::owner.set(nickname_);
    settings::login_count.set(1);
    settings::level_no.set(1);
    settings::isSound.set(true);
    settings::isPush.set(true);
    settings::step_no.set(1);
    settings::isNextStep.set(true);
    // A new owner starts at the current version, so `startChecks` skips the table update for them.
    settings::version.set(kAppVersion);
    // Confirmed by the first request that names the owner: a cut-short answer is caught there.
    settings::ownerConfirmed.set(false);
    // If the flush fails, the partner screen is not scheduled and the error restarts the title.
    if (!settings::flush()) {
        showServerError(MyErrorLayer::kCannotSave, true, true);
        return;
    }
    scheduleOnce(
        [this](float) {
            closeLoading();
            scene_seams::replace(scene_seams::Screen::PartnerCheck);
        },
        kPartnerPause, "partner");
}

// The flag is set before sending, so a second refusal from `onAdRatio` ends in the error popup
// instead of another round.
void IntroLayer::registerAgain() {
    registeredAgain_ = true;
    engine::logWarning("owner %d refused before its first confirmation: registering again",
                       settings::ownerNo.get());
    // Name and key come from the settings, because `nickname_` and `pendingKey_` are empty on a
    // title screen that did not register the owner itself.
    ServerRequest::registOwner(settings::owner.get(), AppPlatform::getUUID(), OwnerKey::current())
        .send(this, [this](const engine::HttpResponse& r) { onRegisteredAgain(r); });
}

void IntroLayer::onRegisteredAgain(const engine::HttpResponse& response) {
    std::string text;
    if (!readAnswer(response, false, text)) return;
    auto ownerNo = ServerAnswers::ownerNo(text);
    if (!ownerNo) {
        showServerError(MyErrorLayer::kNoConnection, true);
        return;
    }
    // Only the number is replaced; the key and the progress stay. The advertising request that was
    // refused is then repeated with the new number.
    settings::ownerNo.store(*ownerNo);
    setAdRatio();
}
