#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The back key's exit confirmation, the same over the map and a stage: a touch-swallowing layer (tag
// kQuitLayerTag, z kQuitLayerZ) with "popupF.png" centred, "ゲームを終了します" / "よろしいですか？",
// and Yes ("button_yes.png", kYesTag) beside No ("button_no.png", kNoTag) in menu kQuitMenuTag. Both
// buttons call `handler`, which removes the layer. Main thread only.
class QuitDialog {
public:
    static constexpr int kQuitLayerTag = 994;
    static constexpr int kQuitLayerZ = 2994;
    static constexpr int kPanelTag = 2100;
    static constexpr int kQuitMenuTag = 480;
    static constexpr int kYesTag = 460;
    static constexpr int kNoTag = 2100;

    static engine::Node* add(engine::Node& screen, engine::MenuItem::Callback handler);
    // Plays the answer's sound ("button55.mp3" for yes, "button12.mp3" for no) and tells whether it
    // was yes.
    static bool answer(engine::Ref* sender);
};
