/*
 * Creates a layer whose position marks its lower-left corner, while scaling and rotation still
 * turn about its centre.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::instance().getVisibleSize());
}

}  // namespace engine
