#pragma once

// Lets the map open the tutorial overlay: its pages and the mission sheet lie on the map and hand their
// next step to the map's dispatcher. Called once at launch (and by test worlds).
void installTutorialSeams();
