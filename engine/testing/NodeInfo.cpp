/*
 * Copies a node's state into a plain NodeInfo and turns that into JSON for tree dumps. of()
 * combines the node's getters with what it reports through describeState(), and toJson() works
 * from the copy alone, without going back to the node.
 */
#include "engine/testing/NodeInfo.h"

#include "engine/core/Node.h"

namespace engine::testing {

NodeInfo NodeInfo::of(const Node* node) {
    NodeInfo info;
    info.type = node->getTypeName();
    info.tag = node->getTag();
    info.name = node->getName();
    info.position = node->getPosition();
    info.worldPosition = node->convertToWorldSpaceAR(Vec2());
    info.scaleX = node->getScaleX();
    info.scaleY = node->getScaleY();
    info.rotation = node->getRotation();
    info.localZ = node->getLocalZOrder();
    info.globalZ = node->getGlobalZOrder();
    info.opacity = node->getOpacity();
    info.color = node->getColor();
    info.visible = node->isVisible();
    // The walk starts at the node itself, and one hidden node on the way to the root is enough to
    // make the result false.
    for (const Node* n = node; n; n = n->getParent()) info.shown = info.shown && n->isVisible();
    info.flippedX = node->isFlippedX();
    info.flippedY = node->isFlippedY();
    info.contentSize = node->getContentSize();
    info.boundingBox = node->getBoundingBox();
    const Node* parent = node->getParent();
    // The bounding box is already in parent space, so the parent's transform is applied; the
    // node's own would count its position and scale twice. Without a parent the two spaces are the
    // same.
    info.worldBoundingBox =
        parent ? parent->getNodeToWorldTransform().apply(info.boundingBox) : info.boundingBox;
    info.actionTags = node->getRunningActionTags();
    NodeState state;
    node->describeState(state);
    info.frame = state.frame;
    info.text = state.text;
    info.enabled = state.enabled;
    return info;
}

namespace {
nlohmann::json rect(const Rect& r) {
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}
}  // namespace

nlohmann::json NodeInfo::toJson() const {
    nlohmann::json j = {
        {"type", type},
        {"tag", tag},
        {"position", {position.x, position.y}},
        {"worldPosition", {worldPosition.x, worldPosition.y}},
        {"scaleX", scaleX},
        {"scaleY", scaleY},
        {"rotation", rotation},
        {"z", localZ},
        {"opacity", opacity},
        {"color", {color.r, color.g, color.b}},
        {"visible", visible},
        {"flippedX", flippedX},
        {"flippedY", flippedY},
        {"contentSize", {contentSize.width, contentSize.height}},
        {"boundingBox", rect(boundingBox)},
        {"actionTags", actionTags},
    };
    // Fields without a value are left out, so a reader must take a missing globalZ as 0. The test
    // on `enabled` asks whether it is set, so a false value is still written.
    if (!name.empty()) j["name"] = name;
    if (globalZ != 0) j["globalZ"] = globalZ;
    if (frame) j["frame"] = *frame;
    if (text) j["text"] = *text;
    if (enabled) j["enabled"] = *enabled;
    return j;
}

}  // namespace engine::testing
