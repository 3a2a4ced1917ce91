/*
 * Hands the limit to RandomSource and returns its draw unchanged.
 */
#include "game/data/RandomSource.h"
#include "game/data/Util.h"

int Util::retRandumNum(double limit) {
    return RandomSource::randomNum(limit);
}
