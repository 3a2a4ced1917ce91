/*
 * Counts request times and refusals in atomic counters and renders them as Prometheus text. The
 * constructor fixes the set of histograms; after that observe() only searches it and adds to
 * counters, which is why no lock is needed. text() reads the same counters while other threads may
 * be adding, so its numbers need not belong to one exact moment.
 */
#include "server/Metrics.h"

#include "common/TextFormat.h"

namespace {

// Indexed by the Refusal value: the order must match the enum, and a new reason needs a name here
// and a larger refusals_ array.
constexpr const char* kRefusalNames[] = {"rate_limit", "framing", "game"};

}  // namespace

Metrics::Metrics(const std::vector<std::string>& endpoints) {
    for (const std::string& name : endpoints) {
        histograms_.push_back(std::make_unique<Histogram>());
        histograms_.back()->endpoint = name;
    }
    // Has to be added last, because histogramFor() falls back to the last entry.
    histograms_.push_back(std::make_unique<Histogram>());
    histograms_.back()->endpoint = "other";
}

Metrics::Histogram& Metrics::histogramFor(std::string_view endpoint) {
    for (auto& h : histograms_)
        if (h->endpoint == endpoint) return *h;
    return *histograms_.back();
}

void Metrics::observe(std::string_view endpoint, double seconds) {
    Histogram& h = histogramFor(endpoint);
    // Picks the first bound that is not below the time: 0.003 s passes 0.0005, 0.001 and 0.0025
    // and lands at index 3 (0.005). More than 2.5 s gives index 12, the +Inf bucket.
    size_t bucket = 0;
    while (bucket < kBucketSeconds.size() && seconds > kBucketSeconds[bucket]) ++bucket;
    h.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
    h.microseconds.fetch_add(static_cast<uint64_t>(seconds * 1e6), std::memory_order_relaxed);
}

void Metrics::refused(Refusal reason) {
    refusals_[static_cast<size_t>(reason)].fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::text(const Storage::Load& load, uint64_t storageErrors) const {
    std::string out =
        "# HELP birds_request_duration_seconds Time to answer a request, by endpoint.\n"
        "# TYPE birds_request_duration_seconds histogram\n";
    for (const auto& h : histograms_) {
        uint64_t cumulative = 0;
        for (size_t i = 0; i < h->buckets.size(); ++i) {
            // Stored buckets count each request once, but the format wants running totals: 2, 0, 3
            // is printed as 2, 2, 5.
            cumulative += h->buckets[i].load(std::memory_order_relaxed);
            std::string bound =
                i < kBucketSeconds.size() ? common::formatText("%g", kBucketSeconds[i]) : "+Inf";
            out += common::formatText(
                "birds_request_duration_seconds_bucket{endpoint=\"%s\",le=\"%s\"} %llu\n",
                h->endpoint.c_str(), bound.c_str(), static_cast<unsigned long long>(cumulative));
        }
        out += common::formatText("birds_request_duration_seconds_sum{endpoint=\"%s\"} %.6f\n",
                                  h->endpoint.c_str(), h->microseconds.load(std::memory_order_relaxed) / 1e6);
        // Reuses the running total, so the count equals the +Inf line even if requests were
        // counted during the loop.
        out += common::formatText("birds_request_duration_seconds_count{endpoint=\"%s\"} %llu\n",
                                  h->endpoint.c_str(), static_cast<unsigned long long>(cumulative));
    }
    out +=
        "# HELP birds_refusals_total Requests refused: over the rate limit, badly framed HTTP, or answered "
        "-9999 by the game.\n"
        "# TYPE birds_refusals_total counter\n";
    for (size_t i = 0; i < refusals_.size(); ++i)
        out +=
            common::formatText("birds_refusals_total{reason=\"%s\"} %llu\n", kRefusalNames[i],
                               static_cast<unsigned long long>(refusals_[i].load(std::memory_order_relaxed)));
    out += common::formatText(
        "# HELP birds_storage_errors_total Database statements or connections that failed.\n"
        "# TYPE birds_storage_errors_total counter\n"
        "birds_storage_errors_total %llu\n"
        "# HELP birds_db_connections Database connections of this process.\n"
        "# TYPE birds_db_connections gauge\n"
        "birds_db_connections{state=\"open\"} %d\n"
        "birds_db_connections{state=\"in_use\"} %d\n"
        "# HELP birds_db_waiting Requests waiting for a database connection, or uploads queued for the "
        "writer.\n"
        "# TYPE birds_db_waiting gauge\n"
        "birds_db_waiting %d\n",
        static_cast<unsigned long long>(storageErrors), load.connectionsOpen, load.connectionsInUse,
        load.waiting);
    return out;
}
