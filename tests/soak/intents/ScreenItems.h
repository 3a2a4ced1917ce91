#pragma once

#include <vector>

namespace engine {
class MenuItem;
}
namespace engine::testing {
class Driver;
}

// The menu items a touch can reach now: enabled in an enabled menu, shown, their centre on the screen.
std::vector<engine::MenuItem*> reachableItems(const engine::testing::Driver& driver);
