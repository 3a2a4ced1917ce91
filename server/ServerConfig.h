#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PartnerApp {
    std::string packagename;
    std::string appId;
    bool operator==(const PartnerApp&) const = default;
};

// Settings read from the --config file: one "key = value" per line, '#' starts a comment line,
// unknown keys are an error so that a typo never silently falls back to a default.
struct ServerConfig {
    int adRatio = 0;                         // ad_ratio, 0..100
    int weather = 0;                         // weather, 1..4; 0 picks one per game day
    bool maintenance = false;                // maintenance, 0|1: every game request answers -9999
    std::string partnerKey = "19870415kmp";  // partner_key
    std::vector<PartnerApp> partnerApps;     // partner_app = <packagename> <appId>, repeatable
    bool eventEnabled = true;                // event_policy = daily|off
    int eventGoldPercent = 20;               // event_gold_percent, 0..100
    uint32_t eventSeed = 1;                  // event_seed
    double ratePerSecond = 10;               // rate_limit_per_second, 0 = no limit
    double rateBurst = 40;                   // rate_limit_burst
    size_t maxBodyBytes = 4096;              // max_body_bytes
    size_t maxFieldBytes = 256;              // max_field_bytes
    int stageRankingLimit = 100;             // stage_ranking_limit
    int rankingCacheMs = 1000;       // ranking_cache_ms: longest life of a cached stage ranking, 0 = off
    int weeklyRankingLimit = 500;    // weekly_ranking_limit
    int maxStageNo = 100;            // max_stage_no
    int64_t maxCatchPoint = 100000;  // max_catch_point: feathers one catch can pay
    int64_t maxCatchShipment = 100;  // max_catch_shipment: birds one trap can hold
    int threads = 64;                // threads: workers for game requests (they touch the database)
    int keepAliveSeconds = 5;        // keep_alive_seconds: idle time between requests
    int readTimeoutSeconds = 5;      // read_timeout_seconds: body (plus 1 s per KiB) and answer stalls
    int headerTimeoutSeconds = 5;    // header_timeout_seconds: the whole header, from its first byte
    int shutdownGraceSeconds = 10;   // shutdown_grace_seconds: after SIGTERM, then slow clients are cut
    int maxConnections = 4096;       // max_connections: more are closed at once
    int listenBacklog = 1024;        // listen_backlog (the system may cap it)
    int dbPoolSize = 16;             // db_pool_size: PostgreSQL connections of this process
    bool synchronousFull = false;    // synchronous = NORMAL|FULL: SQLite commits survive power loss too

    // Returns nothing and fills `error` when the file cannot be read or holds a bad line.
    static std::optional<ServerConfig> load(const std::string& path, std::string& error);
    // Applies one "key = value" setting; false with `error` filled when it is unknown or out of range.
    bool apply(const std::string& key, const std::string& value, std::string& error);
    // Every key apply() accepts.
    static std::vector<std::string> keyNames();

    bool operator==(const ServerConfig&) const = default;
};
