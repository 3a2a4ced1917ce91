#include "game/ui/ButtonPress.h"

#include "engine/core/Actions.h"
#include "engine/ui/Menu.h"

namespace {

constexpr float kPopScale = 1.1f;
constexpr float kSquashScale = 0.92f;
constexpr float kStepSeconds = 0.1f;
constexpr float kActionDelay = 0.45f;

}  // namespace

void pressButton(engine::MenuItem* item, std::function<void()> action) {
    if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(false);
    item->setScale(kPopScale);
    item->runAction(engine::Sequence::create(engine::ScaleTo::create(kStepSeconds, kSquashScale),
                                             engine::ScaleTo::create(kStepSeconds, 1.0f)));
    item->runAction(engine::Sequence::create(engine::DelayTime::create(kActionDelay),
                                             engine::CallFunc::create(std::move(action))));
}
