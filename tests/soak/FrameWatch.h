#pragma once

#include <string>

// Whether the game keeps answering touches: the real time from one frame (or from an injected touch,
// which is handled at once, between frames) to the next may not pass the longest animation of the
// design. Real time the test driver spent waiting for the network does not count: the real game
// transfers on its own thread and draws on meanwhile.
class FrameWatch {
public:
    // A sprung trap waits at most 5 s after its catch check before its result appears.
    static constexpr double kLongestAnimationSeconds = 5.0;

    explicit FrameWatch(double limitSeconds = kLongestAnimationSeconds) : limit_(limitSeconds) {}

    // The robot's own work (checks, screenshots, a relaunch) ran since the last frame. Times in real
    // seconds; `networkWaitSeconds` counts up over the whole run.
    void restart(double nowSeconds, double networkWaitSeconds);
    void frame(double nowSeconds, double networkWaitSeconds);

    double longest() const { return longest_; }
    // The stalls since the last call, one line each.
    std::string takeStalls();

private:
    double limit_;
    double last_ = -1;
    double lastWait_ = 0;
    double longest_ = 0;
    std::string stalls_;
};
