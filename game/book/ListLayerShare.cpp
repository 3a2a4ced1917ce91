// A completed page's bonus and the sharing of an entry's picture.
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/book/ListLayer.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/OverlayOpener.h"
#include "game/ui/PopupPanel.h"
#include "game/ui/SharePopup.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kBonusEggs = 4;
constexpr float kBonusRoll = 0.8f;
constexpr float kBonusSoundDelay = 0.25f;
// The entry's part of the screen: the bird, its cage and the panel.
constexpr int kCropX = 65;
constexpr int kCropY = 60;
constexpr int kCropWidth = 190;
constexpr int kCropHeight = 315;

// The sound plays at the tap, while `close` is handed to pressButton to be run as the button's
// action.
engine::MenuItem* closeButton(std::function<void()> close) {
    auto* item = spriteButton("button_close2.png", [close](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kClose);
        pressButton(dynamic_cast<engine::MenuItem*>(sender), close);
    });
    item->setTag(ListLayer::kCloseItem);
    return item;
}

}  // namespace

// Marks the page as complete, pays the eggs and shows the bonus popup. The payment does not wait
// for the popup to be closed.
void ListLayer::popPageBonus(int page) {
    // Must come before pointChange, whose flush writes this mark too; set afterwards, it would
    // wait for some later flush. Silver is passed on unchanged and gold grows by four, so 10
    // becomes 14.
    settings::page_(page).set(true);
    // The page mark rides on the opener's flush of the eggs.
    opener_.pointChange(settings::silverCoin.get(), settings::goldCoin.get() + kBonusEggs, true, kBonusRoll);

    auto* layer = ModalLayer::create();
    // The same constant serves as z order and tag; the close button finds the layer again by that
    // tag.
    addChild(layer, kBonusTag, kBonusTag);
    engine::Sprite* panel = addPoppingPanel(*layer, "popupE.png", kPanelTag);
    engine::Size size = panel->getContentSize();
    // Ribbon, eggs, texts and menu go into this node rather than the panel, yet are placed by the
    // panel's size.
    engine::Node* contents = addDelayedContents(*panel, 2);
    auto* ribbon = frameSprite("ribbon_pagecomp.png");
    ribbon->setPosition(size.width / 2, size.height);
    contents->addChild(ribbon);
    auto* eggs = frameSprite("icon_4egg.png");
    eggs->setPosition(size.width / 2, size.height / 2 + 20);
    contents->addChild(eggs);
    // In UTF-8 the eleven Japanese characters take 33 bytes, so any int still fits in front of
    // them.
    char title[64];
    std::snprintf(title, sizeof title, "%dページ目コンプリート！", page);
    auto* heading = uiText(title, 14);
    heading->setPosition(size.width / 2, size.height - 40);
    contents->addChild(heading);
    auto* text = uiText("コンプボーナスとして\n卵を4つプレゼント！", 12);
    text->setPosition(size.width / 2, 70);
    contents->addChild(text);
    auto* menu = engine::Menu::create(closeButton([this] { removeChildByTag(kBonusTag); }));
    menu->setPosition(size.width / 2, 25);
    contents->addChild(menu, 1, kCloseMenu);
    layer->scheduleOnce([](float) { GameSound::playEffect("one23.mp3"); }, kBonusSoundDelay, "bonusSound");
}

// At most one popup is open at a time. The button chosen in it arrives at pushSNSBtn.
void ListLayer::viewShagePop() {
    if (getChildByTag(kSharePopTag)) return;
    SharePopup::open(*this, kSharePopTag, SharePopup::Close::TopRight,
                     [this](engine::Ref* sender) { pushSNSBtn(sender); });
}

void ListLayer::pushSNSBtn(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // The tag is the app's code. It is read before the popup is removed, because the button may be
    // destroyed along with it.
    int app = button->getTag();
    GameSound::playEffect(GameSound::kButton);
    // Taken down before the picture is made, so that the popup is not drawn into it.
    removeChildByTag(kSharePopTag);
    saveScreenShot(app);
}

// The catch line and a line break go to every app; only code 30022 gets the two extra lines after
// it.
std::string ListLayer::shareText(const std::string& name, int app) {
    char text[256];
    std::snprintf(text, sizeof text, "%sを捕獲しました！", name.c_str());
    std::string all = std::string(text) + "\n";
    if (app == 30022) all += "ぴよらんぶる【ぴよもり】\n#ぴよもり\n";
    return all;
}

// The opener's screen is drawn and cut in memory and written once; only that write's completion shares.
void ListLayer::saveScreenShot(int app) {
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* screen = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    auto* entry = engine::RenderTexture::create(kCropWidth, kCropHeight);
    if (!screen || !entry) {
        engine::logWarning("book: no picture to share");
        return;
    }
    // An opaque backdrop of random colour shows wherever the screen itself draws nothing. Dividing
    // by 255 brings each part into the 0 to 1 range.
    screen->clear(Util::retRandumNum(256) / 255.0f, Util::retRandumNum(256) / 255.0f,
                  Util::retRandumNum(256) / 255.0f, 1.0f);
    screen->drawNode(&opener_.screen());
    // A render texture is placed by its centre, so this shifts its lower left corner to (-65,
    // -60). On a screen 320 wide, x is 160 - 65 = 95 and the left edge falls at 95 - 160 = -65.
    // The small texture thus catches x 65 to 255 and y 60 to 375.
    screen->setPosition(win.width / 2 - kCropX, win.height / 2 - kCropY);
    entry->drawNode(screen);
    // Each picture is written under the same name, so a texture cached from the last one, by short
    // name or full path, would show the old entry.
    engine::TextureCache::instance().removeTextureForKey(kShotName);
    engine::TextureCache::instance().removeTextureForKey(engine::FileUtils::instance().getWritablePath() +
                                                         kShotName);
    bool saved = entry->saveToFile(kShotName, [this, app](engine::RenderTexture*, const std::string& path) {
        postScreenShot(app, path);
    });
    if (!saved) engine::logWarning("book: the picture of the entry could not be saved; nothing is shared");
}

// Takes the name from the kind last shown by birdAboutView; with no row for it, the text goes out
// with an empty name.
void ListLayer::postScreenShot(int app, const std::string& path) {
    TextRow about = Util::getAbout(shownKind_);
    std::string name = about.empty() ? std::string() : about[0];
    AppPlatform::callSNSApp(shareText(name, app), SharePopup::hostAppCode(app), path);
}
