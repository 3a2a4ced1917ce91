#pragma once

#include <functional>

#include "engine/core/Types.h"

namespace engine {
class Node;
}

// How a screen reads its page swipes.
struct SwipeRule {
    enum class Axis { Horizontal, Vertical };
    Axis axis = Axis::Horizontal;
    // The travel is cut toward zero to whole points before it is compared (100.9 turns nothing).
    bool wholePoints = false;
    // Told where each touch begins.
    std::function<void(engine::Vec2)> began;
};

// Every touch on `screen` is taken (and swallowed) by it; one that ends more than `kSwipeDistance` points
// from where it began along the rule's axis turns a page: leftward or upward is the next page
// (`turn(true)`), rightward or downward the previous one.
void turnPagesWithSwipes(engine::Node& screen, std::function<void(bool forward)> turn, SwipeRule rule = {});

inline constexpr float kSwipeDistance = 100;
