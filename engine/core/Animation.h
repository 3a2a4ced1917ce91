// A frame animation: sprite-frame names shown one after the other. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Animation : public Ref {
public:
    // `loops` times through the frames, `delayPerUnit` seconds per frame.
    static Animation* create(const std::vector<std::string>& frameNames, float delayPerUnit,
                             unsigned loops = 1);
    Animation(const std::vector<std::string>& frameNames, float delayPerUnit, unsigned loops);

    void addSpriteFrameWithName(const std::string& frameName) { frames_.push_back(frameName); }
    const std::vector<std::string>& getFrameNames() const { return frames_; }
    void setDelayPerUnit(float delay) { delay_ = delay; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    float getDuration() const { return delay_ * frames_.size() * loops_; }

private:
    std::vector<std::string> frames_;
    float delay_;
    unsigned loops_;
};

}  // namespace engine
