#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

// Stand-in title screen: shows the title picture only. The start-up sequence (terms, registration,
// server checks) belongs to the networking code, which replaces this file pair.
class IntroLayer : public engine::Layer {
public:
    static constexpr int kTitleTag = 10000;
    static constexpr int kTitleZ = -100;

    static engine::Scene* createScene();
    static IntroLayer* create();
    bool init() override;
};
