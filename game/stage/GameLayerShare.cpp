// The share of the last catch result: the popup of social apps, the picture of the screen and the
// text handed to the host.
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/stage/GameLayer.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kShareZ = 1994;
constexpr int kSnsMenuTag = 30020;
constexpr int kFirstSnsTag = 30021;
constexpr int kCloseTag = 3501;
constexpr const char* kShotName = "ranburu.png";

struct SnsApp {
    const char* icon;
    int appCode;
};
// In tag order from 30021.
constexpr SnsApp kApps[] = {
    {"icon_sns4.png", 2}, {"icon_sns1.png", 1}, {"icon_sns2.png", 3}, {"icon_sns3.png", 4}};

}  // namespace

std::string GameLayer::shareText(int tag) const {
    std::string text = "[" + Util::getStageName(area_) + std::to_string(stageOrdinal_) + "]" +
                       (lastCaught_ > 0 ? "捕獲成功!\n" : "捕獲失敗!");
    if (lastCaught_ > 0) {
        char counts[96];
        std::snprintf(counts, sizeof counts, " 捕獲数:%d / ハネ数:%d", lastCaught_, lastFeathers_);
        text += counts;
    }
    if (tag == kFirstSnsTag + 1) return "ぴよらんぶる【ぴよもり】\n" + text + "\n#ぴよもり\n";
    return text + "\n";
}

void GameLayer::viewShagePop() {
    if (!shareLife_.expired()) return;
    pauseBirdSprites(true);
    auto* layer = ModalLayer::create();
    addChild(layer, kShareZ, kShareTag);
    share_ = layer;
    shareLife_ = layer->lifeToken();
    engine::Size visible = engine::Director::instance().getVisibleSize();
    auto* panel = frameSprite("popupF.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    layer->addChild(panel, 1, kResultPanelTag);
    engine::Size size = panel->getContentSize();
    auto* title = uiText("友達とシェアしよう！", 13);
    title->setPosition(size.width / 2, size.height - 30);
    panel->addChild(title, 2);
    std::vector<engine::MenuItem*> buttons;
    for (int n = 0; n < 4; ++n) {
        auto* button = spriteButton(kApps[n].icon, [this](engine::Ref* sender) { pushSNSBtn(sender); });
        button->setTag(kFirstSnsTag + n);
        buttons.push_back(button);
    }
    auto* apps = engine::Menu::createWithArray(buttons);
    apps->alignItemsHorizontallyWithPadding(6);
    apps->setPosition(size.width / 2, size.height / 2);
    panel->addChild(apps, 2, kSnsMenuTag);
    auto* close = spriteButton("button_close2.png", [this, layer](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kClose);
        pressButton(dynamic_cast<engine::MenuItem*>(sender), [this, layer] {
            layer->removeFromParent();
            pauseBirdSprites(false);
        });
    });
    close->setTag(kCloseTag);
    auto* closeMenu = engine::Menu::create(close);
    closeMenu->setPosition(size.width / 2, 22);
    panel->addChild(closeMenu, 2);
}

void GameLayer::pushSNSBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    int tag = item->getTag();
    GameSound::playEffect(GameSound::kButton);
    pauseBirdSprites(false);
    if (!shareLife_.expired()) share_->removeFromParent();
    saveScreenShot(tag);
}

void GameLayer::saveScreenShot(int tag) {
    if (tag < kFirstSnsTag || tag >= kFirstSnsTag + 4) return;
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* shot = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!shot) return;
    shot->clear(Util::retRandumNum(256) / 255.0f, Util::retRandumNum(256) / 255.0f,
                Util::retRandumNum(256) / 255.0f, 1.0f);
    shot->drawNode(this);
    std::string message = shareText(tag);
    int appCode = kApps[tag - kFirstSnsTag].appCode;
    bool saved =
        shot->saveToFile(kShotName, [message, appCode](engine::RenderTexture*, const std::string& path) {
            engine::TextureCache::instance().removeTextureForKey(kShotName);
            engine::TextureCache::instance().removeTextureForKey(path);
            AppPlatform::callSNSApp(message, appCode, path);
        });
    if (!saved) engine::log("stage: the picture of the result could not be saved; nothing is shared");
}
