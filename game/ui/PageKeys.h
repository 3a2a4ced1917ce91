#pragma once

#include <functional>

namespace engine {
class Node;
}

// The Left and Right keys turn the pages of `screen` as its swipes do (`turn(true)` is the next page),
// while `screen` is the frontmost screen that listens for them and `blocked` (when given) is false.
void turnPagesWithKeys(engine::Node& screen, std::function<void(bool forward)> turn,
                       std::function<bool()> blocked = {});
