/*
 * Turns an error code into a popup with a title, a message and an OK button. The new layer is
 * empty but already blocks touches, so viewPopup() has to follow or the screen stays locked with
 * nothing to tap. viewPopup() fetches the texts through ReErrorArr() and keeps the restart choice
 * in the button's tag, where closePopup() reads it back; no member holds it.
 */
#include "game/ui/MyErrorLayer.h"

#include <map>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/SceneSeams.h"
#include "game/ui/TouchBlock.h"

namespace {

// The table is built on the first lookup and then shared by every popup.
const std::map<int, MyErrorLayer::ErrorText>& errorTable() {
    // Codes 100 to 108 have named constants in the class, so a key changed here must be changed
    // there too. The line breaks inside the messages are set by hand; a new text needs its own.
    static const std::map<int, MyErrorLayer::ErrorText> table = {
        {1, {"購入できません", "餌エラー"}},
        {2, {"購入できません", "ハネの枚数が不足してます"}},
        {3, {"購入できません", "タマゴの個数が不足してます"}},
        {4, {"設置数オーバー", "設置済み仕掛け数が上限に達しています"}},
        {5, {"利用できません", "ハネの枚数が不足してます"}},
        {6, {"利用できません", "鍵の数が足りません"}},
        {7, {"選択できません", "ヒマワリの種を選択してください"}},
        {8, {"利用できません", "矢印の差す罠を選択してください"}},
        {9, {"選択できません", "チュートリアル中です。\nオーナーの案内に従ってください"}},
        {10, {"利用できません", "障害物があるので設置できません"}},
        {11, {"選択できません", "矢印の差すエサを選択してください"}},
        {80, {"ニックネームを入力してください", "10文字以内で設定ください"}},
        {81, {"ニックネームが長すぎます", "10文字以内で設定ください"}},
        {82, {"ニックネームが使えません", "使用不可の文字が含まれてます"}},
        {100, {"通信に失敗しました", "電波の良いところで\n再度試してください"}},
        {101, {"設定時刻エラー", "端末の時刻設定を\n修正してください"}},
        {102, {"メンテナンス中です", "申し訳ございませんが\n完了をお待ちください"}},
        {103, {"課金処理エラーが発生", "正しく完了していない場合は\nお問い合わせください"}},
        {104, {"ダウンロードが完了しません", "時間をおいて\n再度試してください"}},
        {105, {"保存できません", "空き容量が不足しているか\n書き込めないフォルダです"}},
        {106, {"データを修復しました", "保存データが壊れていたため\n修復しました"}},
        {107, {"データを初期化しました", "保存データが壊れていたため\n新しく作り直しました"}},
        {108, {"設定を復元しました", "設定ファイルが壊れていたため\n前回の状態に戻しました"}},
    };
    return table;
}

// Used for a code without an entry, for example 12 or 0.
const MyErrorLayer::ErrorText kOtherError = {"エラー発生", "改善しない場合は\nお問い合わせください"};

constexpr float kTitleSize = 16;
constexpr float kMessageSize = 14;
constexpr float kFrameDy = 20;
constexpr float kTitleDy = 52;
constexpr float kMessageDy = 25;
constexpr float kButtonDy = -20;

// Leaves the position to the caller, as title and message differ in it as well as in size and
// colour.
engine::Label* popupText(const std::string& text, float size, const engine::Color4B& color) {
    auto* label = engine::Label::createWithSystemFont(text, "Helvetica", size);
    label->setTextColor(color);
    return label;
}

}  // namespace

MyErrorLayer::ErrorText MyErrorLayer::ReErrorArr(int code) {
    auto it = errorTable().find(code);
    // Returns a copy, so the caller may change or keep the text without touching the table.
    return it == errorTable().end() ? kOtherError : it->second;
}

MyErrorLayer* MyErrorLayer::create() {
    return engine::makeAutoreleased<MyErrorLayer>();
}

// The alpha of 0 makes the colour invisible; the screen below still shows through.
MyErrorLayer::MyErrorLayer() : engine::LayerColor(engine::Color4B(200, 120, 120, 0)) {}

bool MyErrorLayer::init() {
    blockTouchesBelow(this);
    return true;
}

void MyErrorLayer::viewPopup(int code, bool restart) {
    ErrorText text = ReErrorArr(code);
    engine::Size v = engine::Director::instance().getVisibleSize();
    float cx = v.width / 2;
    float cy = v.height / 2;

    engine::Sprite* frame = frameSprite("popupA.png");
    // All parts are placed from the screen's centre: the frame 20 above it, the title 52 above,
    // the message 25 above and the button 20 below.
    frame->setPosition(cx, cy + kFrameDy);
    addChild(frame, kFrameZ, kFrameTag);

    auto* title = popupText(text.title, kTitleSize, engine::Color4B(255, 0, 0, 255));
    title->setPosition(cx, cy + kTitleDy);
    addChild(title, kTextZ, kTextTag);

    auto* message = popupText(text.message, kMessageSize, engine::Color4B(0, 0, 0, 255));
    message->setPosition(cx, cy + kMessageDy);
    // Shares its tag with the title, so looking up kTextTag cannot tell the two labels apart.
    addChild(message, kTextZ, kTextTag);

    auto* ok = spriteButton("button_ok.png", [this](engine::Ref* sender) { closePopup(sender); });
    // The tag carries the restart choice to closePopup(); any other use of it would change what OK
    // does.
    ok->setTag(restart ? 1 : 0);
    auto* menu = engine::Menu::create(ok);
    menu->setDefaultItem(ok);
    menu->setPosition(cx, cy + kButtonDy);
    addChild(menu, kTextZ, kMenuTag);
}

void MyErrorLayer::closePopup(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Read before the removal, which may destroy the button along with the popup. A null sender or
    // one that is not a node just closes.
    bool restart = button && button->getTag() != 0;
    removeFromParentAndCleanup(true);
    // Works from the local flag alone, as the popup may be gone by now.
    if (restart) scene_seams::replace(scene_seams::Screen::Title);
}
