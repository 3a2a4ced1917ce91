/*
 * Builds autoreleased animations from a copied list of frame names, a delay and a loop count; a
 * caller that keeps one must retain it.
 */
#include "engine/core/Animation.h"

namespace engine {

Animation* Animation::create(const std::vector<std::string>& frameNames, float delayPerUnit, unsigned loops) {
    return makeAutoreleased<Animation>(frameNames, delayPerUnit, loops);
}

Animation::Animation(const std::vector<std::string>& frameNames, float delayPerUnit, unsigned loops)
    : frames_(frameNames), delay_(delayPerUnit), loops_(loops) {}

}  // namespace engine
