#pragma once

#include "engine/ui/MenuItem.h"
#include "game/ui/ModalLayer.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The back key's question on the map and on a stage: end the game, yes or no. One at a time per
// screen. Main thread only.
class ExitDialog : public ModalLayer {
public:
    static constexpr int kZOrder = 2994;
    static constexpr int kPanelTag = 2100;
    static constexpr int kMenuTag = 480;
    static constexpr int kYesItem = 460;
    static constexpr int kNoItem = 2100;

    // Adds the dialog to `screen` with `tag` unless one is open there; null then. Both buttons call
    // `handler`, or the dialog's own answer when there is none.
    static ExitDialog* open(engine::Node& screen, int tag = -1, engine::MenuItem::Callback handler = {});
    static ExitDialog* create();
    bool init() override;

    // Plays the answer's sound, removes the dialog and, on yes, ends the game. True for yes.
    bool onKeyReleasedYes(engine::Ref* sender);

private:
    void answer(engine::Ref* sender);
    engine::MenuItem::Callback handler_;
};
