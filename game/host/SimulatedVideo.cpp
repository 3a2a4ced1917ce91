#include "game/host/SimulatedVideo.h"

#include "engine/svc/Clock.h"
#include "engine/svc/Log.h"
#include "game/host/HostKeys.h"

SimulatedVideo& SimulatedVideo::instance() {
    static SimulatedVideo video;
    return video;
}

bool SimulatedVideo::isOffered() const {
    return HostKeys::simulatedVideo.get();
}

bool SimulatedVideo::start() {
    // A request always forgets the last video: an earlier one watched to the end must not count
    // as this one.
    startedAt_.reset();
    if (!isOffered()) {
        engine::log("rewarded video: none on this host");
        return false;
    }
    startedAt_ = engine::Clock::instance().nowPrecise();
    return true;
}

bool SimulatedVideo::hasEnded() const {
    return startedAt_ && engine::Clock::instance().nowPrecise() - *startedAt_ >= kLengthSeconds;
}
