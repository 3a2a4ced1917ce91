/*
 * Keeps animations by name in one process-wide map that holds a reference to each until it is
 * removed, replaced or cleared.
 */
#include "engine/core/AnimationCache.h"

namespace engine {

AnimationCache& AnimationCache::instance() {
    // Never deleted, so the animations still held are not released during static destruction.
    static AnimationCache* cache = new AnimationCache;
    return *cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) animations_[name] = RefPtr<Animation>(animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::clear() {
    animations_.clear();
}

}  // namespace engine
