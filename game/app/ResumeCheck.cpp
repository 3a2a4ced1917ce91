#include "game/app/ResumeCheck.h"

// The stage screen's check is called from here once that screen exists; until then returning
// leaves the running scene as it is.
void ResumeCheck::run() {}
