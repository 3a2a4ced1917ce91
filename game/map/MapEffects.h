#pragma once

#include <functional>

namespace engine {
class Node;
}

// Small pieces every map popup shares.
namespace map_fx {

// One effect, only while the player has sound on.
void playEffect(const char* name);
// The button press: scale 1.1, then to 0.92 and back to 1 in 0.1 s each.
void pressPulse(engine::Node* node);
// Runs `fn` after `seconds` as an action of `owner`, so removing the owner cancels it.
void after(engine::Node* owner, float seconds, std::function<void()> fn);
// Enables or disables the menu and the items in it.
void setMenuEnabled(engine::Node* menu, bool enabled);

}  // namespace map_fx
