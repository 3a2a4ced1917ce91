// What a node can tell about itself beyond the common transform and colour state: filled in by the
// node classes that have it, read by the test driver. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct NodeState {
    // Sprite frame name or picture path currently shown.
    std::optional<std::string> frame;
    // Label or edit-box text.
    std::optional<std::string> text;
    // Menus and menu items.
    std::optional<bool> enabled;
};

}  // namespace engine
