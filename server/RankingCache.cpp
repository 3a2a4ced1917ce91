/*
 * Stores finished answers by key and judges them on reading: an upload only raises the key's
 * generation number, and get() refuses an entry stored under a different one.
 */
#include "server/RankingCache.h"

uint64_t RankingCache::generation(int key) {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return current(key);
}

std::optional<std::string> RankingCache::get(int key) {
    if (maxAge_.count() <= 0) return std::nullopt;
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.generation != current(key) ||
        Clock::now() - it->second.made > maxAge_)
        return std::nullopt;
    return it->second.answer;
}

void RankingCache::put(int key, uint64_t generation, std::string answer) {
    if (maxAge_.count() <= 0) return;
    std::lock_guard<std::shared_mutex> lock(mutex_);
    entries_[key] = Entry{generation, Clock::now(), std::move(answer)};
}

void RankingCache::invalidate(int key) {
    std::lock_guard<std::shared_mutex> lock(mutex_);
    ++generations_[key];
}

void RankingCache::invalidateAll() {
    std::lock_guard<std::shared_mutex> lock(mutex_);
    // The epoch is the upper half of every generation, so an answer still being computed during
    // this call is refused too when put() stores it later.
    ++epoch_;
    entries_.clear();
}
