// The share of the last catch result: the popup of social apps, the picture of the screen and the
// text handed to the host.
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/stage/GameLayer.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/SharePopup.h"

namespace {

// Every share writes to this same name, so a new picture replaces the last one.
constexpr const char* kShotName = "ranburu.png";

}  // namespace

// Builds the message from the stage name, its number and the last result. The counts are added
// only after a catch; with 2 birds and 40 feathers the second line is " 捕獲数:2 / ハネ数:40". The
// second app button wraps the text in a title line and a hashtag, the others get it bare.
std::string GameLayer::shareText(int tag) const {
    std::string text = "[" + Util::getStageName(area_) + std::to_string(stageOrdinal_) + "]" +
                       (lastCaught_ > 0 ? "捕獲成功!\n" : "捕獲失敗!");
    if (lastCaught_ > 0) {
        char counts[96];
        std::snprintf(counts, sizeof counts, " 捕獲数:%d / ハネ数:%d", lastCaught_, lastFeathers_);
        text += counts;
    }
    if (tag == SharePopup::kFirstAppTag + 1) return "ぴよらんぶる【ぴよもり】\n" + text + "\n#ぴよもり\n";
    return text + "\n";
}

void GameLayer::viewShagePop() {
    // While a share popup is alive a second call does nothing, so share_ is not overwritten and
    // the birds are not paused twice.
    if (!shareLife_.expired()) return;
    pauseBirdSprites(true);
    ModalLayer* layer = SharePopup::open(
        *this, kShareTag, SharePopup::Close::BottomCentre,
        [this](engine::Ref* sender) { pushSNSBtn(sender); }, [this] { pauseBirdSprites(false); });
    share_ = layer;
    shareLife_ = layer->lifeToken();
}

// Leaves the popup and starts the share. The popup must be removed before saveScreenShot, which
// draws this layer with all its children and would otherwise put the popup in the picture.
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
    const int appCode = SharePopup::hostAppCode(tag);
    // A tag without a host app ends here, before a picture is made.
    if (appCode == 0) return;
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* shot = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!shot) return;
    // The random colour shows wherever the layer paints nothing.
    shot->clear(Util::retRandumNum(256) / 255.0f, Util::retRandumNum(256) / 255.0f,
                Util::retRandumNum(256) / 255.0f, 1.0f);
    shot->drawNode(this);
    std::string message = shareText(tag);
    // The callback holds copies of the message and the app code and doesn't capture this, so it
    // doesn't depend on the layer still existing when the file is done.
    bool saved =
        shot->saveToFile(kShotName, [message, appCode](engine::RenderTexture*, const std::string& path) {
            // As the file name is reused, a texture cached under the short name or the full path
            // would still show the previous picture; both entries are dropped before the host gets
            // the path.
            engine::TextureCache::instance().removeTextureForKey(kShotName);
            engine::TextureCache::instance().removeTextureForKey(path);
            AppPlatform::callSNSApp(message, appCode, path);
        });
    if (!saved) engine::logWarning("stage: the picture of the result could not be saved; nothing is shared");
}
