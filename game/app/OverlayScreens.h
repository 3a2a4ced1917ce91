#pragma once

// Installs the bird book, the egg gacha and the shop as the openers of the map and the stage (once,
// at launch).
void installOverlayScreens();

// Grants what the egg gacha still owes from a turn cut short (at start-up, once the data folder is
// known).
void settleGachaPrizes();
