#pragma once

class OverlayOpener;

// Stores and flushes new balances before it returns: through the opener, which then rolls its head
// bar's counters after `delay`, or straight into the settings while the opener has no head bar, so
// that a credit never depends on a counter being on screen.
void creditBalances(OverlayOpener& opener, int feathers, int eggs, float delay);
