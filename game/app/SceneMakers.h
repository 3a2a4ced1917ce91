#pragma once

// Installs how the screens that other screens hand over to are built (the title, the map, the stage
// and the partner check) and the stage's bird that the map shows as the event bird. Once at launch
// (and by test worlds).
void installSceneMakers();
