#pragma once

// Installs the map's own menu bar and popups as its openers (once, at launch): the menu bar, the
// gate popup, the weekly result, the share and review invitations and the exit dialog.
void installMapScreens();
