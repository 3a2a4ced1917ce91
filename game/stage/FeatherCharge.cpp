/*
 * Takes a price off the stored feather balance, passing the gold coins on unchanged; a negative
 * price is refused like a short balance.
 */
#include "game/stage/FeatherCharge.h"

#include "game/data/SettingsKeys.h"
#include "game/ui/OverlayOpener.h"

bool chargeFeathers(OverlayOpener& screen, int price, float rollDelay) {
    int feathers = settings::silverCoin.get();
    if (price < 0 || feathers < price) return false;
    screen.pointChange(feathers - price, settings::goldCoin.get(), true, rollDelay);
    return true;
}
