/*
 * Gives the map screens their button feedback, delayed calls, menu switching and small labels. The
 * pulse and the delay are actions on a node: they progress while it runs in the scene, and a null
 * node makes them do nothing.
 */
#include "game/map/MapEffects.h"

#include <cstdio>

#include "common/TextFormat.h"
#include "engine/core/Actions.h"
#include "engine/gfx/Label.h"
#include "engine/svc/Audio.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"

namespace map_fx {

void playEffect(const char* name) {
    if (settings::isSound.get()) engine::AudioEngine::instance().playEffect(name);
}

// The two steps take 0.2 s together, so the pulse is over before kPressDelay (0.45 s) lets the
// button act.
void pressPulse(engine::Node* node) {
    if (!node) return;
    node->setScale(1.1f);
    node->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.92f), engine::ScaleTo::create(0.1f, 1.0f)));
}

void after(engine::Node* owner, float seconds, std::function<void()> fn) {
    if (!owner) return;
    owner->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                              engine::CallFunc::create(std::move(fn))));
}

void setMenuEnabled(engine::Node* menu, bool enabled) {
    // A null pointer or a node that is no menu passes without effect, so callers can walk a mixed
    // list of children.
    if (auto* m = dynamic_cast<engine::Menu*>(menu)) m->setEnabled(enabled);
}

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string out = common::formatTextV(pattern, args);
    va_end(args);
    return out;
}

engine::Label* text(engine::Node* parent, const std::string& s, float size, engine::Vec2 at,
                    const engine::Color4B& colour, int tag) {
    auto* label = engine::Label::createWithSystemFont(s, "Helvetica", size);
    label->setTextColor(colour);
    label->setPosition(at);
    parent->addChild(label, 12, tag);
    return label;
}

}  // namespace map_fx
