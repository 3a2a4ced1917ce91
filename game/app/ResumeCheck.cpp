/*
 * Passes the return to the foreground on to StageResume.
 */
#include "game/app/ResumeCheck.h"

#include "game/stage/StageResume.h"

void ResumeCheck::run() {
    StageResume::run();
}
