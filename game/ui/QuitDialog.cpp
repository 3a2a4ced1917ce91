/*
 * Builds the exit question as a modal layer and reads the answer from the pressed button's tag.
 * Both buttons share one handler, so it has to pass its sender to `answer` to learn which was
 * pressed.
 */
#include "game/ui/QuitDialog.h"

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"

namespace {

// The panel, the texts and the menu share this z, so the panel has to be added first to be drawn
// behind the others.
constexpr int kContentZ = 51;

void addText(engine::Node& layer, const char* text, float size, engine::Vec2 at) {
    auto* label = engine::Label::createWithSystemFont(text, "Helvetica", size);
    label->setTextColor(engine::Color4B::BLACK);
    label->setPosition(at);
    layer.addChild(label, kContentZ);
}

}  // namespace

engine::Node* QuitDialog::add(engine::Node& screen, engine::MenuItem::Callback handler) {
    auto* layer = ModalLayer::create();
    engine::Size visible = engine::Director::instance().getVisibleSize();
    engine::Vec2 centre(visible.width / 2, visible.height / 2);
    auto* panel = frameSprite("popupF.png");
    panel->setPosition(centre);
    layer->addChild(panel, kContentZ, kPanelTag);
    addText(*layer, "ゲームを終了します", 14, {centre.x, centre.y + 32});
    addText(*layer, "よろしいですか？", 12, {centre.x, centre.y + 10});
    auto* yes = spriteButton("button_yes.png", handler);
    yes->setTag(kYesTag);
    auto* no = spriteButton("button_no.png", handler);
    no->setTag(kNoTag);
    auto* menu = engine::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(10);
    // The buttons sit as far below the centre as the first text stands above it.
    menu->setPosition(centre.x, centre.y - 32);
    layer->addChild(menu, kContentZ, kQuitMenuTag);
    screen.addChild(layer, kQuitLayerZ, kQuitLayerTag);
    return layer;
}

bool QuitDialog::answer(engine::Ref* sender) {
    // A null sender, or one that is no node, counts as no and plays the close sound.
    auto* item = dynamic_cast<engine::Node*>(sender);
    bool yes = item && item->getTag() == kYesTag;
    GameSound::playEffect(yes ? GameSound::kButton : GameSound::kClose);
    return yes;
}
