/*
 * Picks what to show on return from the age of the stage's bird data: run gathers the inputs,
 * decide judges them, and run then swaps the scene or leaves it.
 */
#include "game/stage/StageResume.h"

#include "engine/core/Director.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"
#include "game/ui/SceneSeams.h"

StageResume::Target StageResume::decide(int lastViewPlace, bool stopLayer, bool hasLiveBirds,
                                        double secondsSinceUpdate) {
    if (lastViewPlace < 1 || stopLayer || !hasLiveBirds) return Target::Stay;
    // 5 s and 1800 s still give Stage; 4 s, 1801 s or a negative time give Title.
    return secondsSinceUpdate >= 5 && secondsSinceUpdate <= 1800 ? Target::Stage : Target::Title;
}

void StageResume::run() {
    int place = settings::lastView_place.get();
    if (place < 1 || settings::isStopLayer.get()) return;
    TextRows birds = Util::getAllBirdData(place, settings::stage_no.get());
    // A first row without a time cell counts as 0 s, which leads to Title.
    double seconds = birds.empty() || birds[0].size() < 2 ? 0 : Util::pastTimeCheck(birds[0][1]);
    // stopLayer is passed as false because it was tested above.
    Target target = decide(place, false, !birds.empty(), seconds);
    if (target == Target::Stay) return;

    auto& director = engine::Director::instance();
    if (auto* scene = director.getRunningScene()) {
        // Rebuilding now would drop the pending result of a sprung trap and its pay-out.
        if (auto* stage = dynamic_cast<GameLayer*>(scene->getMainLayer());
            stage && stage->isResultPending()) {
            stage->deferResumeCheck();
            return;
        }
    }
    if (target == Target::Stage) {
        director.replaceScene(GameLayer::createScene());
    } else {
        scene_seams::replace(scene_seams::Screen::Title);
    }
}
