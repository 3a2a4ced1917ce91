/*
 * Plays the shared press and runs the button's action after it. pressAndReenable wraps
 * pressButton, which pulses the item through pulseButton and queues the action on the item itself.
 */
#include "game/ui/ButtonPress.h"

#include "engine/core/Actions.h"
#include "engine/ui/Menu.h"
#include "game/ui/GameSound.h"

namespace {

constexpr float kPopScale = 1.1f;
constexpr float kSquashScale = 0.92f;
constexpr float kStepSeconds = 0.1f;
// Longer than the two 0.1 s pulse steps, so the button is back at full size before the action
// runs.
constexpr float kActionDelay = 0.45f;

}  // namespace

void pressButton(engine::MenuItem* item, std::function<void()> action) {
    if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(false);
    pulseButton(item, kPopScale, kSquashScale);
    item->runAction(engine::Sequence::create(engine::DelayTime::create(kActionDelay),
                                             engine::CallFunc::create(std::move(action))));
}

void pulseButton(engine::Node* item, float pop, float squash) {
    item->setScale(pop);
    item->runAction(engine::Sequence::create(engine::ScaleTo::create(kStepSeconds, squash),
                                             engine::ScaleTo::create(kStepSeconds, 1.0f)));
}

void pressAndReenable(engine::MenuItem* item, std::function<void()> action) {
    GameSound::playEffect(GameSound::kButton);
    item->setEnabled(false);
    pressButton(item, [item, action = std::move(action)] {
        // Menu and item are enabled before the action, since the action may remove the button.
        if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(true);
        item->setEnabled(true);
        action();
    });
}
