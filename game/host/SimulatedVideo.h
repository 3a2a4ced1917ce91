#pragma once

#include <optional>

// The desktop has no adverts; for testing the time-skip path a setting offers a pretend rewarded video
// that counts as watched a few seconds (wall clock) after it starts.
class SimulatedVideo {
public:
    static constexpr double kLengthSeconds = 3;

    static SimulatedVideo& instance();
    bool isOffered() const;
    // Starts the video when it is offered; false otherwise.
    bool start();
    // Watched to the end; stays true until the next start.
    bool hasEnded() const;
    void reset() { startedAt_.reset(); }

private:
    std::optional<double> startedAt_;
};
