#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item; keep it alive until it returns.
    RefPtr<MenuItem> self(this);
    Callback callback = callback_;
    callback(this);
}

Rect MenuItem::worldRect() const {
    Node* parent = getParent();
    Affine toWorld = parent ? parent->getNodeToWorldTransform() : Affine::identity();
    return toWorld.apply(getBoundingBox());
}

void MenuItem::describeState(NodeState& state) const {
    state.enabled = enabled_;
}

}  // namespace engine
