// Named animations shared by screens. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/core/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache& instance();
    // Retains `animation`; replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // nullptr when unknown.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void clear();

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
