// The engine's demo screen: sprites running action sequences, a Japanese label, a menu with a press
// animation and a particle emitter. Main thread only.
#pragma once

#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"

namespace engine {
class Label;
}

namespace demo {

class DemoLayer : public engine::LayerColor {
public:
    // Node tags a scenario can find.
    static constexpr int kTitleTag = 5;
    static constexpr int kMenuTag = 3;
    static constexpr int kButtonTag = 61;
    static constexpr int kEmitterTag = 70;
    static constexpr int kFirstBirdTag = 1;
    static constexpr int kBirdCount = 4;

    static engine::Scene* createScene();
    static DemoLayer* create();
    DemoLayer();
    bool init() override;

private:
    void addBirds();
    void addMenu();
    void addEmitter();
    void pushStartBtn(engine::Ref* sender);

    engine::Label* title_ = nullptr;
    int presses_ = 0;
};

}  // namespace demo
