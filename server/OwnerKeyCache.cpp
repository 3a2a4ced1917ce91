/*
 * Both methods lock only the owner's shard, so threads on different shards never wait for each
 * other.
 */
#include "server/OwnerKeyCache.h"

std::optional<std::string> OwnerKeyCache::find(int ownerNo) {
    Shard& shard = shardOf(ownerNo);
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.hashes.find(ownerNo);
    if (it == shard.hashes.end()) return std::nullopt;
    return it->second;
}

void OwnerKeyCache::remember(int ownerNo, const std::string& keyHash) {
    Shard& shard = shardOf(ownerNo);
    std::lock_guard<std::mutex> lock(shard.mutex);
    // Empties the whole shard at 65536 entries; forgotten owners simply miss next time.
    if (shard.hashes.size() >= kShardLimit) shard.hashes.clear();
    shard.hashes[ownerNo] = keyHash;
}
