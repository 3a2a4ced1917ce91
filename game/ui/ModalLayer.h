#pragma once

#include "engine/core/LayerColor.h"

// A transparent full-screen layer that carries a popup and keeps every touch from reaching what lies
// below it; the popup's own menus, added to it, still work. The owner removes it when the popup closes.
class ModalLayer : public engine::LayerColor {
public:
    static constexpr int kZOrder = 999;

    static ModalLayer* create();

    ModalLayer();
    bool init() override;
};
