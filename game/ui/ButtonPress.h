#pragma once

#include <functional>

namespace engine {
class MenuItem;
}

// The press every sprite button of the game shares: the button pops (scale 1.1, then to 0.92 in
// 0.1 s and back to 1.0 in 0.1 s), its menu is disabled, and `action` runs 0.45 s later. The action
// belongs to the button: removed with it, it never runs. Re-enabling the menu is the action's job.
void pressButton(engine::MenuItem* item, std::function<void()> action);
