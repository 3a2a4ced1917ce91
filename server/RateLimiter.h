#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Token bucket per client address: `ratePerSecond` requests a second on average, up to `burst` at once.
// A rate of 0 lets everything through.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst) {}
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr size_t kShards = 16;
    // Beyond this many addresses a shard forgets those whose bucket has filled up again.
    static constexpr size_t kShardPurgeSize = 4096;

    double rate_;
    double burst_;
    std::array<Shard, kShards> shards_;
};
