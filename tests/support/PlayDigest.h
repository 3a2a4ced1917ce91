#pragma once

#include <string>

namespace engine {
class Node;
}

// One number for the state a run left behind, to compare two runs: every table of the game database
// in key order, the settings file, and the tag and position (to 0.01 pt) of every tagged child of
// `field` (bodies never reach the database; their sprites' places do). Main thread only.
std::string playDigest(const std::string& dataFolder, const engine::Node* field);
