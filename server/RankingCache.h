#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

// Finished stage-ranking answers. An entry is dropped by any upload to its stage made through this
// process, and in any case after `maxAge`, which bounds how stale it can be when other processes write.
class RankingCache {
public:
    using Clock = std::chrono::steady_clock;
    explicit RankingCache(std::chrono::milliseconds maxAge) : maxAge_(maxAge) {}

    // The generation to hand to put() must be taken before the answer is computed, so that an upload
    // racing with the computation leaves the entry stale.
    uint64_t generation(int key);
    std::optional<std::string> get(int key);
    void put(int key, uint64_t generation, std::string answer);
    void invalidate(int key);
    // Drops every entry, e.g. when a nickname that any list may show has changed.
    void invalidateAll();

private:
    struct Entry {
        uint64_t generation;
        Clock::time_point made;
        std::string answer;
    };
    // Callers hold the lock.
    uint64_t current(int key) const {
        auto it = generations_.find(key);
        return (it == generations_.end() ? 0 : it->second) + (epoch_ << 32);
    }
    std::chrono::milliseconds maxAge_;
    uint64_t epoch_ = 0;
    // Readers of a hot ranking share the lock; only uploads and new answers take it alone.
    std::shared_mutex mutex_;
    std::unordered_map<int, uint64_t> generations_;
    std::unordered_map<int, Entry> entries_;
};
