#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The panel of a popup that pops in 0.2 s after it opens, centred on `layer`, and the holder of its
// contents, which become visible 0.4 s after the opening.
engine::Sprite* addPoppingPanel(engine::Node& layer, const std::string& frame, int tag);
engine::Node* addDelayedContents(engine::Node& panel, int z);
