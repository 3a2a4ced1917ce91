/*
 * Lets the left and right arrow keys turn a screen's pages, one page per key release.
 */
#include "game/ui/PageKeys.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Node.h"

void turnPagesWithKeys(engine::Node& screen, std::function<void(bool forward)> turn,
                       std::function<bool()> blocked) {
    auto* keys = engine::EventListenerKeyboard::create();
    // The listener owns both callbacks, so whatever they capture must live as long as it does.
    keys->onKeyReleased = [turn = std::move(turn), blocked = std::move(blocked)](engine::KeyCode code,
                                                                                 engine::Event* event) {
        if (code != engine::KeyCode::Left && code != engine::KeyCode::Right) return;
        // Comes before the blocked check, so an arrow key is used up even when no page may turn.
        event->stopPropagation();
        // `blocked` may be left empty, meaning never blocked; `turn` must be callable.
        if (blocked && blocked()) return;
        turn(code == engine::KeyCode::Right);
    };
    screen.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, &screen);
}
