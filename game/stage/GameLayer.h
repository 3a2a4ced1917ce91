#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

// The stage screen: the field of the chosen area and stage, its birds, food and traps.
class GameLayer : public engine::Layer {
public:
    static engine::Scene* createScene();
    static GameLayer* create();
    bool init() override;
};
