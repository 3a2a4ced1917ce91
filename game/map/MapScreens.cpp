/*
 * Puts the concrete popups behind the std::function slots of MapSeams, so that the map can open
 * them without including their headers. Slots not assigned here, such as openShop, stay as they
 * were.
 */
#include "game/map/MapScreens.h"

#include "game/ui/ExitDialog.h"
#include "game/map/GatePopup.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/map/ReviewInvitation.h"
#include "game/map/ShareInvitation.h"
#include "game/map/WeeklyResultPopup.h"

void installMapScreens() {
    auto& seams = MapSeams::instance();
    seams.setMenuBtn = [](MapLayer& map) { map.setMenuBtn(); };
    seams.popGateView = &GatePopup::open;
    seams.popRankResult = [](MapLayer& map) { WeeklyResultPopup::open(map); };
    seams.setSharePop = [](MapLayer& map) { ShareInvitation::open(map); };
    seams.shareUpdate = &ShareInvitation::shareUpdate;
    seams.setReviewPop = [](MapLayer& map) { ReviewInvitation::open(map); };
    seams.backKey = [](MapLayer& map) { ExitDialog::open(map); };
}
