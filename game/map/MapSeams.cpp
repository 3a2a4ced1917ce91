/*
 * Holds the one shared set of openers, built on first use.
 */
#include "game/map/MapSeams.h"

MapSeams& MapSeams::instance() {
    static MapSeams seams;
    return seams;
}
