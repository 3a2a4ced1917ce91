#pragma once

// Installs the stage and weekly rankings as the map's openers (once, at launch).
void installRankingScreens();
