/*
 * Keeps a token bucket per address, refilled by elapsed time when that address calls again; a call
 * locks only the shard its address hashes to.
 */
#include "server/RateLimiter.h"

#include <algorithm>

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
    if (rate_ <= 0) return true;
    Shard& shard = shards_[std::hash<std::string>{}(address) % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto refilled = [&](const Bucket& b) {
        double seconds = std::chrono::duration<double>(now - b.last).count();
        return std::min(burst_, b.tokens + seconds * rate_);
    };
    if (shard.buckets.size() >= kShardPurgeSize) {
        // A bucket that is full again equals a new one, so forgetting it changes no answer.
        for (auto it = shard.buckets.begin(); it != shard.buckets.end();)
            it = refilled(it->second) >= burst_ ? shard.buckets.erase(it) : std::next(it);
    }
    auto [it, fresh] = shard.buckets.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = it->second;
    // At rate 10, an empty bucket holds 5 tokens after half a second.
    if (!fresh) bucket.tokens = refilled(bucket);
    bucket.last = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}
