/*
 * Routes a credit by whether the opener has a head bar; both paths take new totals, not
 * increments.
 */
#include "game/ui/BalanceCredit.h"

#include "game/ui/CounterBar.h"
#include "game/ui/OverlayOpener.h"

void creditBalances(OverlayOpener& opener, int feathers, int eggs, float delay) {
    if (opener.counterBar()) {
        opener.pointChange(feathers, eggs, true, delay);
    } else {
        CounterBar::storeBalances(feathers, eggs);
    }
}
