#pragma once

#include <functional>

#include "engine/core/Director.h"

// The whole screens that screens of other subsystems hand over to: the title, the map, the stage and
// the partner check. The subsystem that owns a screen builds it; the launch installs how, so a screen
// never includes the screen it leads to. Until a screen's maker is installed a hand-over to it logs
// one line and the running screen stays. Main thread only.
namespace scene_seams {

enum class Screen { Title, Map, Stage, PartnerCheck };

void install(Screen screen, std::function<engine::Scene*()> maker);
// Replaces the running scene with a new one of `screen`, as engine::Director::replaceScene does.
void replace(Screen screen, engine::TransitionKind transition = engine::TransitionKind::None,
             float seconds = 1.0f);

}  // namespace scene_seams
