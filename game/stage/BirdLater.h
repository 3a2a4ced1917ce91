#pragma once

#include <functional>

namespace engine {
class Action;
}
class Birds;

// A delay, then a call that runs only while `bird` still shows the same record (removal stops the
// action itself; the record check covers a tag reused for a new bird). Run it on the bird.
engine::Action* later(Birds* bird, float seconds, std::function<void()> step);
