// The root of a node tree the Director runs. Main thread only.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    // The first child added (the screen's layer): scenario runs resolve tag paths from it and report
    // its type name next to the scene's. nullptr when the scene is empty.
    Node* getMainLayer() const;
};

}  // namespace engine
