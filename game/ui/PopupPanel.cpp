/*
 * Builds the two timed halves of a popup, a panel that grows from nothing and a hidden holder that
 * is shown later, each running its own action sequence.
 */
#include "game/ui/PopupPanel.h"

#include "engine/core/Actions.h"
#include "engine/gfx/Sprite.h"
#include "game/ui/FrameSprite.h"

namespace {

constexpr float kPopDelay = 0.2f;
constexpr float kPopSeconds = 0.1f;
// Counted from the holder's own start: the panel is full size at 0.2 + 0.1 = 0.3 s, so contents
// made in the same step show 0.1 s after that.
constexpr float kContentsDelay = 0.4f;

}  // namespace

engine::Sprite* addPoppingPanel(engine::Node& layer, const std::string& frame, int tag) {
    engine::Size win = layer.getContentSize();
    auto* panel = frameSprite(frame);
    panel->setPosition(win.width / 2, win.height / 2);
    panel->setScale(0);
    panel->runAction(engine::Sequence::create(engine::DelayTime::create(kPopDelay),
                                              engine::ScaleTo::create(kPopSeconds, 1.0f)));
    layer.addChild(panel, 1, tag);
    return panel;
}

engine::Node* addDelayedContents(engine::Node& panel, int z) {
    auto* contents = engine::Node::create();
    contents->setVisible(false);
    contents->runAction(
        engine::Sequence::create(engine::DelayTime::create(kContentsDelay), engine::Show::create()));
    panel.addChild(contents, z);
    return contents;
}
