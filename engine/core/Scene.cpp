/*
 * Builds an autoreleased root node sized to the Director's visible area, whose position places its
 * origin instead of its centred anchor.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::instance().getVisibleSize());
}

Node* Scene::getMainLayer() const {
    return getChildren().empty() ? nullptr : getChildren().front();
}

}  // namespace engine
