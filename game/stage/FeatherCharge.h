#pragma once

class OverlayOpener;

// Charges `price` feathers from the balance stored at this moment, through the screen's counters
// (stored at once, rolled after `rollDelay`). False, with nothing charged, when the balance is short.
bool chargeFeathers(OverlayOpener& screen, int price, float rollDelay);
