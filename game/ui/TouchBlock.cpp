/*
 * Claims the touches that reach a node and does nothing with them.
 */
#include "game/ui/TouchBlock.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

void blockTouchesBelow(engine::Node* node) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; with false it would not be swallowed and would go on to
    // what lies behind.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}
