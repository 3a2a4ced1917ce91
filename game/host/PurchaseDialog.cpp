/*
 * Builds the confirmation popup for one ledger entry and passes the player's answer to
 * SandboxStore by the entry's number. The buttons lead to answer(), while removal by another route
 * is caught in cleanup(). Both share the answered_ flag, so the store hears at most one outcome
 * from a dialog.
 */
#include "game/host/PurchaseDialog.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/host/HostBridge.h"
#include "game/host/SandboxStore.h"
#include "game/ui/FrameSprite.h"

namespace {

constexpr float kTextSize = 14;
constexpr float kTextDy = 24;
constexpr float kButtonsDy = -30;
constexpr float kButtonGap = 12;

}  // namespace

bool PurchaseDialog::show(int seq, const std::string& productId) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return false;
    auto* dialog = engine::makeAutoreleased<PurchaseDialog>(seq, productId);
    if (!dialog) return false;
    scene->addChild(dialog, kZOrder, kTag);
    return true;
}

// Splits at the first underscore: "egg_30" gives the kind "egg" and the amount "30". An id of
// another kind is returned unchanged.
std::string PurchaseDialog::productName(const std::string& productId) {
    size_t cut = productId.find('_');
    std::string kind = productId.substr(0, cut);
    std::string amount = cut == std::string::npos ? "" : productId.substr(cut + 1);
    if (kind == "egg") return "タマゴ" + amount + "個";
    if (kind == "feather") return "ハネ" + amount + "枚";
    return productId;
}

PurchaseDialog::PurchaseDialog(int seq, std::string productId)
    : seq_(seq), productId_(std::move(productId)) {}

bool PurchaseDialog::init() {
    if (!ModalLayer::init()) return false;
    engine::Size size = getContentSize();
    float cx = size.width / 2;
    float cy = size.height / 2;

    engine::Sprite* frame = frameSprite("popupF.png");
    frame->setPosition(cx, cy);
    addChild(frame, 1);

    auto* text = engine::Label::createWithSystemFont(
        "テスト購入\n" + productName(productId_) + "を購入しますか？", "Helvetica", kTextSize, engine::Size(),
        engine::TextHAlignment::Center);
    text->setTextColor(engine::Color4B(0, 0, 0, 255));
    text->setPosition(cx, cy + kTextDy);
    addChild(text, 2);

    auto* buy = spriteButton("button_yes.png", [this](engine::Ref*) { answer(true); });
    buy->setTag(kBuyTag);
    auto* cancel = spriteButton("button_no.png", [this](engine::Ref*) { answer(false); });
    cancel->setTag(kCancelTag);
    auto* menu = engine::Menu::create(buy, cancel);
    menu->alignItemsHorizontallyWithPadding(kButtonGap);
    menu->setPosition(cx, cy + kButtonsDy);
    addChild(menu, 2, kMenuTag);
    return true;
}

void PurchaseDialog::answer(bool buy) {
    // A second press, on either button, is ignored once an answer has been taken.
    if (answered_) return;
    answered_ = true;
    // Removal runs cleanup() and may destroy this object, so the number is copied first and no
    // member is used afterwards. answered_ is already true at that point, which keeps cleanup()
    // from posting a decline as well.
    int seq = seq_;
    removeFromParentAndCleanup(true);
    if (buy) {
        SandboxStore::instance().confirm(seq);
    } else {
        SandboxStore::instance().decline(seq);
    }
}

void PurchaseDialog::cleanup() {
    if (!answered_) {
        answered_ = true;
        int seq = seq_;
        // Posted because the scene may be in the middle of its own teardown. The lambda captures
        // the number and not this, since the dialog may be gone when it runs.
        HostBridge::post([seq] { SandboxStore::instance().decline(seq); });
    }
    ModalLayer::cleanup();
}
