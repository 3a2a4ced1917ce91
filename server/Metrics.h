#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/Storage.h"

// What an operator scrapes from /metrics, in the Prometheus text format: requests and their latency
// by endpoint (a histogram), refusals by reason, failed database statements and the database's load.
// Counting takes no lock; any thread may count.
class Metrics {
public:
    enum class Refusal { RateLimit, Framing, Game };

    // `endpoints` are the names requests are counted under; any other name counts as "other".
    explicit Metrics(const std::vector<std::string>& endpoints);

    void observe(std::string_view endpoint, double seconds);
    void refused(Refusal reason);
    // The exposition at this moment, with the store's load and the process's storage errors.
    std::string text(const Storage::Load& load, uint64_t storageErrors) const;

private:
    static constexpr std::array<double, 12> kBucketSeconds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                              0.05,   0.1,   0.25,   0.5,   1,    2.5};
    struct Histogram {
        std::string endpoint;
        // One more than the bounds: the last is +Inf, which is also the count.
        std::array<std::atomic<uint64_t>, kBucketSeconds.size() + 1> buckets{};
        std::atomic<uint64_t> microseconds{0};
    };
    Histogram& histogramFor(std::string_view endpoint);

    // Made once, so lookups need no lock; the last one is "other".
    std::vector<std::unique_ptr<Histogram>> histograms_;
    std::array<std::atomic<uint64_t>, 3> refusals_{};
};
