#pragma once

#include <string>

#include "engine/core/LayerColor.h"
#include "engine/ui/EditBox.h"

namespace engine {
class Ref;
struct HttpResponse;
}  // namespace engine

// The owner panel: the nickname with a box to change it (sent to the server, stored only when the
// server accepts it), the user ID, and the sound and push switches. Swallows every touch. The return
// key in the box sends the name as OK does. Main thread only.
class EditLayer : public engine::LayerColor, public engine::EditBoxDelegate {
public:
    static constexpr int kPanelTag = 2100;
    // The box lies on the layer, the switches on the panel: both 200 is the design's.
    static constexpr int kInputTag = 200;
    static constexpr int kSoundSwitchTag = 200;
    static constexpr int kPushSwitchTag = 210;
    static constexpr int kOkMenuTag = 300;
    static constexpr int kOkItemTag = 30011;
    static constexpr int kUserIdTag = 220;
    static constexpr int kNameErrorTag = 996;
    static constexpr int kServerErrorZ = 40000;
    static constexpr float kChangeDelay = 0.5f;
    static constexpr float kRebuildDelay = 3.0f;

    // Lower-case hexadecimal of 100000000 minus the owner number.
    static std::string userId(int ownerNo);

    static EditLayer* create();
    EditLayer();
    bool init() override;

    void setEditView();
    void pushSetBtn(engine::Ref* sender);
    void http_ChangeOwner();
    void editBoxReturn(engine::EditBox* box) override;

private:
    void onChanged(const engine::HttpResponse& response);
    void showServerError(int code);
    // Flips the switch the touch lies on, if any.
    void touchSwitches(engine::Vec2 at);
    void showSwitch(int tag, bool on);

    std::string pendingName_;
};
