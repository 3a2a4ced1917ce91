/*
 * Puts a small window with a web address and an OK button over the running scene. show is the
 * entry point: it creates the notice, whose init builds the frame, texts and button around the
 * centre, and hands it to the scene. Pressing OK takes the notice out of the scene again.
 */
#include "game/host/AddressNotice.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/ui/FrameSprite.h"

namespace {

constexpr float kTitleSize = 13;
constexpr float kAddressSize = 10;
constexpr float kTitleDy = 40;
constexpr float kAddressDy = 4;
constexpr float kButtonDy = -40;
// Long addresses wrap inside the frame.
constexpr float kAddressWidth = 240;

engine::Label* blackLabel(const std::string& text, float size, const engine::Size& box) {
    auto* label =
        engine::Label::createWithSystemFont(text, "Helvetica", size, box, engine::TextHAlignment::Center);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    return label;
}

}  // namespace

bool AddressNotice::show(const std::string& address) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return false;
    // Removes a notice that is still open, so a second call replaces the old address instead of
    // stacking another window.
    scene->removeChildByTag(kTag);
    auto* notice = engine::makeAutoreleased<AddressNotice>(address);
    if (!notice) return false;
    scene->addChild(notice, kZOrder, kTag);
    return true;
}

AddressNotice::AddressNotice(std::string address) : address_(std::move(address)) {}

bool AddressNotice::init() {
    // The base must be set up first, because the layout below is worked out from the layer's size.
    if (!ModalLayer::init()) return false;
    engine::Size size = getContentSize();
    float cx = size.width / 2;
    float cy = size.height / 2;

    engine::Sprite* frame = frameSprite("popupF.png");
    frame->setPosition(cx, cy);
    addChild(frame, 1);

    auto* title = blackLabel("ページを開けませんでした。\nブラウザで次のアドレスを\n開いてください。",
                             kTitleSize, engine::Size());
    title->setPosition(cx, cy + kTitleDy);
    addChild(title, 2);

    auto* address = blackLabel(address_, kAddressSize, engine::Size(kAddressWidth, 0));
    address->setPosition(cx, cy + kAddressDy);
    addChild(address, 2, kAddressTag);

    // The button sits in a menu that is a child of this notice, so the captured pointer is used
    // only from within the notice's own tree.
    auto* ok = spriteButton("button_ok.png", [this](engine::Ref*) { removeFromParentAndCleanup(true); });
    ok->setTag(kOkTag);
    auto* menu = engine::Menu::create(ok);
    menu->setDefaultItem(ok);
    menu->setPosition(cx, cy + kButtonDy);
    addChild(menu, 2, kMenuTag);
    return true;
}
