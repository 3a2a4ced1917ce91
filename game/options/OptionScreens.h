#pragma once

// Installs the option menu as the opener of the map and the stage (once, at launch).
void installOptionScreens();
