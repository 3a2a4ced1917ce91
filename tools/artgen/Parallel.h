#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace artgen {

// Runs job(i) for i in [0, count) on all cores. Jobs must not share mutable state.
inline void parallelFor(size_t count, const std::function<void(size_t)>& job) {
    const size_t threads = std::max<size_t>(1, std::min<size_t>(count, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) job(i);
        });
    for (auto& th : pool) th.join();
}

}  // namespace artgen
