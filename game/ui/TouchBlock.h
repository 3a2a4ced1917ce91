#pragma once

namespace engine {
class Node;
}

// Gives the node a one-by-one touch listener that accepts and swallows every touch, so nothing drawn
// behind the node sees it; the node's own menus, being in front, still work.
void blockTouchesBelow(engine::Node* node);
