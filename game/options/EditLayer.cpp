/*
 * Runs the owner panel: changing the nickname on the server and flipping the sound and push
 * switches. OK or the return key leads to pushSetBtn(), which checks the name, shows the loading
 * popup and schedules http_ChangeOwner(); the answer goes to onChanged(). Only an accepted name is
 * written to the settings, after which the panel is rebuilt from them. The switches skip the
 * server: a touch stores the new setting at once and swaps the picture. The tags of the loading
 * and error popups double as the "busy" state.
 */
#include "game/options/EditLayer.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Audio.h"
#include "engine/svc/HttpClient.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/host/HostCommands.h"
#include "game/net/NicknameRules.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/NameBox.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kUserIdBase = 100000000;
constexpr int kInputZ = 20;
constexpr const char* kBold = "Helvetica-Bold";
const engine::Color4B kRed(255, 0, 0, 255);

}  // namespace

std::string EditLayer::userId(int ownerNo) {
    char text[16];
    // Owner number 1 gives 99999999, shown as "5f5e0ff". A 32-bit value takes at most eight
    // hexadecimal digits, so the buffer is large enough for any owner number.
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(kUserIdBase - ownerNo));
    return text;
}

EditLayer* EditLayer::create() {
    return engine::makeAutoreleased<EditLayer>();
}

EditLayer::EditLayer() : engine::LayerColor(engine::Color4B(0, 0, 0, 0)) {}

bool EditLayer::init() {
    setContentSize(engine::Director::instance().getVisibleSize());
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        touchSwitches(touch->getLocation());
        // Returning true claims the touch, and with swallowing on it goes no further to what lies
        // below.
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    setEditView();
    return true;
}

// Runs from init() and again after a name change. It does not remove an old panel, so the caller
// must do that first, or two panels would share kPanelTag.
void EditLayer::setEditView() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    // A rebuild replaces the box: it belongs to the layer, not to the panel removed before.
    removeChildByTag(kInputTag);
    auto* panel = frameSprite("popupB.png");
    panel->setPosition(win.width / 2, win.height / 2 + 18);
    panel->setScale(1.1f, 1.2f);
    addChild(panel, 1, kPanelTag);
    engine::Size size = panel->getContentSize();
    // Positions passed here are in the panel's own coordinates and are stretched by its scale. The
    // name box is a child of the layer instead, so it is placed from the window size and not
    // stretched.
    auto place = [panel](engine::Node* node, float x, float y, int tag = -1) {
        node->setPosition(x, y);
        panel->addChild(node, 2, tag);
    };
    place(uiText("ニックネーム", 12, engine::Color4B::BLACK, {0.5f, 0.5f}, kBold), size.width / 2,
          size.height - 34);
    place(uiText("※10文字以内", 10, kRed, {0.5f, 0.5f}, kBold), size.width / 2 + 50, size.height - 86);

    auto* box = nameBox(settings::owner.get());
    box->setPosition(win.width / 2, win.height / 2 + 100);
    box->setDelegate(this);
    addChild(box, kInputZ, kInputTag);

    auto* ok = spriteButton("button_ok.png", [this](engine::Ref* sender) { pushSetBtn(sender); });
    ok->setTag(kOkItemTag);
    auto* menu = engine::Menu::create(ok);
    place(menu, size.width / 2, size.height / 2 + 16, kOkMenuTag);

    place(uiText("ユーザーID", 12, engine::Color4B::BLACK, {0.5f, 0.5f}, kBold), 60, size.height / 2 - 16);
    place(uiText(userId(settings::ownerNo.get()), 14, engine::Color4B::BLACK, {0.5f, 0.5f}, kBold),
          size.width / 2 + 30, size.height / 2 - 16, kUserIdTag);
    place(uiText("サウンド", 12, engine::Color4B::BLACK, {0.5f, 0.5f}, kBold), size.width / 2 - 40,
          size.height / 2 - 44);
    place(uiText("PUSH通知", 12, engine::Color4B::BLACK, {0.5f, 0.5f}, kBold), size.width / 2 + 40,
          size.height / 2 - 44);
    // Must come after the panel is added, since showSwitch() looks it up by tag and does nothing
    // without it.
    showSwitch(kSoundSwitchTag, settings::isSound.get());
    showSwitch(kPushSwitchTag, settings::isPush.get());
}

void EditLayer::showSwitch(int tag, bool on) {
    engine::Node* panel = getChildByTag(kPanelTag);
    if (!panel) return;
    engine::Size size = panel->getContentSize();
    // The old picture goes first, so that one node per tag remains and touchSwitches() tests the
    // picture on show.
    panel->removeChildByTag(tag);
    auto* picture = frameSprite(on ? "on.png" : "off.png");
    picture->setPosition(size.width / 2 + (tag == kSoundSwitchTag ? -40 : 40), size.height / 2 - 78);
    panel->addChild(picture, 2, tag);
}

void EditLayer::touchSwitches(engine::Vec2 at) {
    engine::Node* panel = getChildByTag(kPanelTag);
    if (!panel) return;
    // The pictures' bounding boxes are in panel coordinates, so the touch is converted first; this
    // also takes the panel's scale into account.
    engine::Vec2 local = panel->convertToNodeSpace(at);
    auto hit = [&](int tag) {
        engine::Node* picture = panel->getChildByTag(tag);
        return picture && picture->getBoundingBox().containsPoint(local);
    };
    if (hit(kSoundSwitchTag)) {
        bool on = !settings::isSound.get();
        settings::isSound.store(on);
        showSwitch(kSoundSwitchTag, on);
        if (on) {
            GameSound::playBackgroundMusic();
        } else {
            engine::AudioEngine::instance().stopBackgroundMusic();
        }
    } else if (hit(kPushSwitchTag)) {
        bool on = !settings::isPush.get();
        settings::isPush.store(on);
        showSwitch(kPushSwitchTag, on);
        HostCommands::send(on ? "ON" : "OFF", HostCommands::kPushNotification);
    }
}

void EditLayer::pushSetBtn(engine::Ref*) {
    GameSound::playEffect(GameSound::kConfirm);
    auto* box = getChildByTag<engine::EditBox>(kInputTag);
    std::string name = box ? box->getText() : "";
    // An error left from an earlier try is removed before the new one takes its tag.
    removeChildByTag(kNameErrorTag);
    auto* error = MyErrorLayer::create();
    addChild(error, kNameErrorTag, kNameErrorTag);
    if (int code = NicknameRules::check(name); code != NicknameRules::kOk) {
        // The error popup stays open under kNameErrorTag, which stops editBoxReturn() from sending
        // again while it shows.
        error->viewPopup(code, false);
        return;
    }
    error->removeFromParent();
    // Kept in a member because the name is needed twice later, for the request and for storing it
    // after acceptance. The box may hold other text by then.
    pendingName_ = name;
    if (!getChildByTag(LoadingLayer::kTag)) {
        auto* loading = LoadingLayer::create();
        addChild(loading, LoadingLayer::kZOrder, LoadingLayer::kTag);
        loading->viewPopup();
    }
    scheduleOnce([this](float) { http_ChangeOwner(); }, kChangeDelay, "changeOwner");
}

void EditLayer::editBoxReturn(engine::EditBox*) {
    // Not while a change is on its way (the loading popup shows until the panel is rebuilt) or a name
    // error is open.
    if (getChildByTag(LoadingLayer::kTag) || getChildByTag(kNameErrorTag)) return;
    pushSetBtn(nullptr);
}

void EditLayer::http_ChangeOwner() {
    engine::log("owner=%s ownerNo=%d", pendingName_.c_str(), settings::ownerNo.get());
    // Passing this as the screen ties the callback to the layer's life, so the captured pointer is
    // not used after the layer is gone.
    ServerRequest::changeOwner(pendingName_).send(this, [this](const engine::HttpResponse& r) {
        onChanged(r);
    });
}

void EditLayer::onChanged(const engine::HttpResponse& response) {
    // The byte-order mark is cut off before the tests below; with it in front, a refusal would not
    // equal kRefusal and would count as acceptance.
    std::string text = ServerAnswers::text(response.body);
    // An empty answer is no acceptance: the server would keep the old name.
    if (!response.succeeded || text.empty()) {
        engine::logWarning("%s: no answer (status %ld)", response.tag.c_str(), response.status);
        showServerError(MyErrorLayer::kNoConnection);
        return;
    }
    if (ServerAnswers::isRefusal(text)) {
        showServerError(MyErrorLayer::kServerRefusal);
        return;
    }
    // Stored before the rebuild is scheduled, because setEditView() fills the new box from this
    // setting.
    settings::owner.store(pendingName_);
    scheduleOnce(
        [this](float) {
            // The loading popup is left open for the whole delay of three seconds, which keeps the
            // return key blocked until the new panel is about to appear.
            if (auto* loading = getChildByTag<LoadingLayer>(LoadingLayer::kTag)) loading->closePopup();
            removeChildByTag(kPanelTag);
            setEditView();
        },
        kRebuildDelay, "rebuild");
}

// The loading popup stays under the error: its OK restarts from the title screen.
void EditLayer::showServerError(int code) {
    auto* error = MyErrorLayer::create();
    // Added without a tag, so it is the loading popup left underneath that keeps editBoxReturn()
    // from sending again.
    addChild(error, kServerErrorZ);
    error->viewPopup(code, true);
}
