#pragma once

#include <functional>

namespace engine {
class Scene;
}

// CPU seconds per wall second the real window loop spends showing the scene `makeScene` builds,
// measured over `seconds` after one second of settling. Needs a video driver (SDL_VIDEODRIVER).
double windowCpuShare(const std::function<engine::Scene*()>& makeScene, double seconds);
