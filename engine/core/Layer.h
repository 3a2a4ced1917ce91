// A full-screen container for a screen's nodes. Main thread only.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    // Content size = the visible size; anchor (0.5, 0.5) ignored for positioning.
    Layer();
};

}  // namespace engine
