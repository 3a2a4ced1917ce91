/*
 * Keeps one shared set of openers, built on the first call.
 */
#include "game/stage/StageSeams.h"

StageSeams& StageSeams::instance() {
    static StageSeams seams;
    return seams;
}
