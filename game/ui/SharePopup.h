#pragma once

#include <functional>

namespace engine {
class Node;
class Ref;
}  // namespace engine
class ModalLayer;

// The popup that offers the social apps for a share: "popupF.png" (tag 2100) titled "友達とシェアしよう！",
// the four app buttons in a row 6 apart (menu 30020, items 30021-30024) and a close button (item 3501
// in menu 3500).
namespace SharePopup {

constexpr int kZOrder = 1994;
constexpr int kPanelTag = 2100;
constexpr int kAppMenuTag = 30020;
constexpr int kFirstAppTag = 30021;
constexpr int kAppCount = 4;
constexpr int kCloseItemTag = 3501;
constexpr int kCloseMenuTag = 3500;

// Where the close button stands: 22 points in from the panel's top right corner (the row of apps then
// sits 10 below the centre), or at the middle of its bottom edge, 22 up.
enum class Close { TopRight, BottomCentre };

// Adds the popup's layer to `parent` at z 1994 with `tag`. An app button calls `appPressed` with the
// button. The close button plays the close sound and pulses; 0.45 s later the layer is removed and
// `closed` (when given) runs.
ModalLayer* open(engine::Node& parent, int tag, Close close, std::function<void(engine::Ref*)> appPressed,
                 std::function<void()> closed = {});

// The host's code of the app behind an app button's tag; 0 for any other tag.
int hostAppCode(int tag);

}  // namespace SharePopup
