/*
 * Sets the map's tutorial hook, which lays a fresh overlay on the map and fills it with the
 * mission sheet or a text page.
 */
#include "game/tutorial/TutorialSeams.h"

#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/tutorial/TutorialLayer.h"

void installTutorialSeams() {
    MapSeams::instance().tutorialPage = [](MapLayer& map, int no, bool mission) {
        TutorialLayer* layer = TutorialLayer::open(map);
        if (mission) {
            layer->viewStep_2(no);
        } else {
            layer->viewStep_1(no);
        }
    };
}
