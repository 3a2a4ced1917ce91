#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

// The hub screen: the area map, an area's stage view and the stage popup.
class MapLayer : public engine::Layer {
public:
    static engine::Scene* createScene();
    static MapLayer* create();
    bool init() override;
};
