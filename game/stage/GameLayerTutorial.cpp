// The stage's side of the tutorial: what follows a tapped step, and pages opened directly.
#include "game/data/SettingsKeys.h"
#include "game/stage/GameLayer.h"
#include "game/tutorial/TutorialLayer.h"

namespace {

// Steps that need no page, just an arrow: 11 to 14, 48 and 49.
bool laysAPointer(int step) {
    return (step >= 11 && step <= 14) || step == 48 || step == 49;
}

// After these steps the tutorial closes and nothing follows.
bool endsTheTutorial(int step) {
    for (int end : {16, 18, 19, 21, 27, 35, 36, 41, 47, 50, 58}) {
        if (step == end) return true;
    }
    return false;
}

}  // namespace

// Decides what follows a tapped step. The old page is removed first, on every path. Pointer steps
// and closing steps are then sorted out before the switch, so a step listed there must not also be
// in one of those two sets, or its case is never reached.
void GameLayer::tutorialView(int step) {
    TutorialLayer::removeFrom(*this);
    if (laysAPointer(step)) {
        arrowView(step);
        return;
    }
    if (endsTheTutorial(step)) return;
    switch (step) {
        case 15:
        case 46:
        case 57:
            // The arrow is laid from the page's callback, so it doesn't appear together with the
            // page.
            TutorialLayer::open(*this)->viewStep_3(step, [this, step] { arrowView(step); });
            return;
        case 20:
            TutorialLayer::open(*this)->viewStep_3(step, [this] { popMagicSelect(); });
            return;
        case 24:
            TutorialLayer::open(*this)->viewStep_3(step, nullptr);
            return;
        case 28:
            TutorialLayer::open(*this)->viewStep_3(step, [this] {
                // The open modal goes before the food selection is opened in its place.
                removeChildByTag(kModalTag);
                popPeletSelect();
            });
            return;
        case 33:
        case 34:
            // The trap stands only once the notice is read; helpTrapSet knows whether one was lent.
            TutorialLayer::open(*this)->viewStep_4(area_, stage_, trapNo_, [this] { helpTrapSet(); });
            return;
        default:
            showTutorialPage(step);
            return;
    }
}

void GameLayer::showTutorialPage(int no) {
    TutorialLayer::open(*this)->viewStep_1(no);
}

// The popup opens on every press. Only at tutorial step 1 with a trap chosen does the press also
// count as progress: the pointer is taken away and page 14 follows.
void GameLayer::pushMissionBtn() {
    popClearTerms();
    if (settings::step_no.get() != 1 || trapNo_ == 0) return;
    removeChildByTag(kPointerTag);
    showTutorialPage(14);
}
