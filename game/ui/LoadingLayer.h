#pragma once

#include "engine/core/LayerColor.h"

namespace engine {
class Sprite;
}

// The "loading" popup: three figures of which one at a time is active, the active look moving one
// figure to the right every 1.4 s. It blocks every touch below it. Callers add it (tag 900, z 900)
// and close it by looking that tag up.
class LoadingLayer : public engine::LayerColor {
public:
    static constexpr int kTag = 900;
    static constexpr int kZOrder = 900;
    static constexpr int kFrameTag = 700;
    static constexpr int kTextTag = 750;
    // The figures are tagged 1, 2, 3 from the left.
    static constexpr int kFigureCount = 3;
    static constexpr float kStepSeconds = 1.4f;
    static constexpr int kResting = 1;
    static constexpr int kActive = 2;

    static LoadingLayer* create();

    void viewPopup();
    // Shows look n (1 resting, 2 active, which also pops the figure briefly).
    void replaceSprite(engine::Sprite* sprite, int n);
    void catUpdate(float dt);
    void closePopup();

    LoadingLayer();
    bool init() override;

private:
    int counter_ = 0;
};
