#pragma once

// Installs the trap and food selection as the stage's opener (once, at launch).
void installSelectionScreens();
