#pragma once

#include <functional>

namespace engine {
class Menu;
class Node;
}  // namespace engine

// The one return button of the screens opened over the map and the stage (book, gacha, options, the
// area view, the trap selection): "button_return.png", item kReturnItemTag in menu kReturnMenuTag, at
// (26, half the visible height - 145). A press plays "button55.mp3", pulses the button, disables its
// menu and runs `onReturn` 0.45 s later. Main thread only.
inline constexpr int kReturnMenuTag = 3400;
inline constexpr int kReturnItemTag = 3401;

engine::Menu* addReturnButton(engine::Node& parent, int z, std::function<void()> onReturn);
