// A snapshot of one node's state as tests and tree dumps read it. Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Node;
}

namespace engine::testing {

struct NodeInfo {
    std::string type;
    int tag = -1;
    std::string name;
    Vec2 position;
    Vec2 worldPosition;  // of the anchor point
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int localZ = 0;
    float globalZ = 0;
    uint8_t opacity = 255;
    Color3B color;
    bool visible = true;
    // Visible itself and every ancestor visible.
    bool shown = true;
    bool flippedX = false, flippedY = false;
    Size contentSize;
    Rect boundingBox;       // parent space
    Rect worldBoundingBox;  // world space
    std::vector<int> actionTags;
    std::optional<std::string> frame;
    std::optional<std::string> text;
    std::optional<bool> enabled;

    static NodeInfo of(const Node* node);
    nlohmann::json toJson() const;
};

}  // namespace engine::testing
