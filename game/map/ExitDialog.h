#pragma once

#include "game/ui/ModalLayer.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The back key's question on the map: end the game, yes or no. One at a time. Main thread only.
class ExitDialog : public ModalLayer {
public:
    static constexpr int kZOrder = 2994;
    static constexpr int kPanelTag = 2100;
    static constexpr int kMenuTag = 480;
    static constexpr int kYesItem = 460;
    static constexpr int kNoItem = 2100;

    // Adds the dialog to `screen` unless one is open there; null then.
    static ExitDialog* open(engine::Node& screen);
    static ExitDialog* create();
    bool init() override;

    void onKeyReleasedYes(engine::Ref* sender);
};
