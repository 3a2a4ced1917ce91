#pragma once

// Installs the bird book, the egg gacha and the shop as the openers of the map and the stage (once,
// at launch).
void installOverlayScreens();
