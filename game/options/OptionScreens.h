#pragma once

// Installs the option menu as the stage's opener (once, at launch).
void installOptionScreens();
