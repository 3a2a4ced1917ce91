/*
 * Measures the time between frames, less the network wait, and notes each gap over the limit.
 */
#include "tests/soak/FrameWatch.h"

#include <cstdio>

void FrameWatch::restart(double nowSeconds, double networkWaitSeconds) {
    last_ = nowSeconds;
    lastWait_ = networkWaitSeconds;
}

void FrameWatch::frame(double nowSeconds, double networkWaitSeconds) {
    // A negative last_ means no reading yet. With 8 s passed and the wait counter up by 4 s, the
    // gap is 4 s.
    const double gap = last_ < 0 ? 0 : (nowSeconds - last_) - (networkWaitSeconds - lastWait_);
    restart(nowSeconds, networkWaitSeconds);
    if (gap > longest_) longest_ = gap;
    if (gap > limit_) {
        char line[96];
        std::snprintf(line, sizeof line, "the game did not answer for %.2f s (longest animation %.1f s)", gap,
                      limit_);
        stalls_ += stalls_.empty() ? line : std::string("; ") + line;
    }
}

std::string FrameWatch::takeStalls() {
    std::string taken;
    taken.swap(stalls_);
    return taken;
}
