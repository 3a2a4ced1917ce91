#pragma once

#include <functional>

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

// The press every sprite button of the game shares: the button pops (scale 1.1, then to 0.92 in
// 0.1 s and back to 1.0 in 0.1 s), its menu is disabled, and `action` runs 0.45 s later. The action
// belongs to the button: removed with it, it never runs. Re-enabling the menu is the action's job.
void pressButton(engine::MenuItem* item, std::function<void()> action);

// The pop alone: the scale is set to `pop`, goes to `squash` in 0.1 s and back to 1.0 in 0.1 s.
void pulseButton(engine::Node* item, float pop, float squash);

// The head bars' buttons: "button55.mp3" and the press; when the delay is over the button's menu is
// enabled again, then `action` runs.
void pressAndReenable(engine::MenuItem* item, std::function<void()> action);
