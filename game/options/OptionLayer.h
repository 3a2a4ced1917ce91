#pragma once

#include "engine/core/LayerColor.h"

namespace engine {
class Ref;
}

// The option menu over the map or a stage: how to play, the owner panel, the support page and the
// terms page. It swallows every touch; its opener removes it. Main thread only.
class OptionLayer : public engine::LayerColor {
public:
    static constexpr int kTag = 996;
    static constexpr int kBackgroundTag = 10000;
    static constexpr int kMenuTag = 2050;
    static constexpr int kMenuZ = 31;
    static constexpr int kHowToPlayItem = 2061;
    static constexpr int kOwnerItem = 2062;
    static constexpr int kSupportItem = 2063;
    static constexpr int kTermsItem = 2064;
    static constexpr int kHowToPlayTag = 992;
    static constexpr int kOwnerTag = 991;

    static OptionLayer* create();
    OptionLayer();
    bool init() override;

    void viewOptionMenu();
    // The one handler of the four items, by the sender's tag.
    void pushMenuBtn(engine::Ref* sender);

private:
    // Adds `overlay` at tag and z `tag` with its return button, which removes it again.
    void openOverlay(engine::Node* overlay, int tag);
};
