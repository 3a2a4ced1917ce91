/*
 * Keeps one scene maker per screen in a shared table and runs it anew at each hand-over.
 */
#include "game/ui/SceneSeams.h"

#include <array>

#include "engine/svc/Log.h"

namespace scene_seams {

namespace {

// Indexed by `Screen`, so the order must follow the enum; the length also sizes the table of
// makers.
constexpr const char* kNames[] = {"title", "map", "stage", "partner check"};

std::array<std::function<engine::Scene*()>, std::size(kNames)>& makers() {
    static std::array<std::function<engine::Scene*()>, std::size(kNames)> installed;
    return installed;
}

}  // namespace

void install(Screen screen, std::function<engine::Scene*()> maker) {
    // A second install replaces the first, and a value outside the enum makes `at` throw.
    makers().at(static_cast<size_t>(screen)) = std::move(maker);
}

void replace(Screen screen, engine::TransitionKind transition, float seconds) {
    const auto index = static_cast<size_t>(screen);
    const auto& maker = makers().at(index);
    if (!maker) {
        engine::logWarning("scenes: no %s screen yet", kNames[index]);
        return;
    }
    engine::Director::instance().replaceScene(maker(), transition, seconds);
}

}  // namespace scene_seams
