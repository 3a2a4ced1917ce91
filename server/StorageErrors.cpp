/*
 * Keeps one process-wide counter, updated with relaxed order because it guards no other data.
 */
#include "server/StorageErrors.h"

#include <atomic>

namespace {
std::atomic<uint64_t> failures{0};
}  // namespace

void StorageErrors::count() {
    failures.fetch_add(1, std::memory_order_relaxed);
}

uint64_t StorageErrors::total() {
    return failures.load(std::memory_order_relaxed);
}
