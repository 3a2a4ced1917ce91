#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// Stored key hashes by owner number. A key never changes once registered, so an entry never goes stale;
// the cache only forgets to stay bounded.
class OwnerKeyCache {
    static constexpr size_t kShards = 16;
    static constexpr size_t kShardLimit = 1 << 16;

public:
    std::optional<std::string> find(int ownerNo);
    void remember(int ownerNo, const std::string& keyHash);
    // How many to fill it with at start: an eighth of what it holds before it forgets, so new owners fit
    // and a big store does not cost much memory before its players come (about 30 MB).
    static constexpr int kWarmEntries = static_cast<int>(kShards * kShardLimit / 8);

private:
    struct Shard {
        std::mutex mutex;
        std::unordered_map<int, std::string> hashes;
    };
    Shard& shardOf(int ownerNo) { return shards_[static_cast<size_t>(ownerNo) % kShards]; }
    std::array<Shard, kShards> shards_;
};
