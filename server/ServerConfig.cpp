#include "server/ServerConfig.h"

#include <fstream>

#include "server/TextRules.h"

namespace {

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool readInt(const std::string& value, int64_t lo, int64_t hi, int64_t& out) {
    auto v = TextRules::parseInteger(value);
    if (!v || *v < lo || *v > hi) return false;
    out = *v;
    return true;
}

bool isSafeToken(const std::string& s) {
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

struct IntSetting {
    const char* name;
    int64_t lo, hi;
};
const IntSetting kInts[] = {
    {"ad_ratio", 0, 100},
    {"weather", 0, 4},
    {"maintenance", 0, 1},
    {"event_gold_percent", 0, 100},
    {"event_seed", 0, 4294967295LL},
    {"rate_limit_per_second", 0, 1000000},
    {"rate_limit_burst", 1, 1000000},
    {"max_body_bytes", 64, 65536},
    {"max_field_bytes", 16, 4096},
    {"stage_ranking_limit", 1, 1000},
    {"weekly_ranking_limit", 1, 1000},
    {"ranking_cache_ms", 0, 3600000},
    {"max_stage_no", 1, 1000},
    {"max_catch_point", 0, 1000000000},
    {"max_catch_shipment", 0, 100000},
    {"threads", 2, 1024},
    {"keep_alive_seconds", 1, 3600},
    {"read_timeout_seconds", 1, 3600},
    {"header_timeout_seconds", 1, 3600},
    {"shutdown_grace_seconds", 0, 3600},
    {"max_connections", 1, 1000000},
    {"listen_backlog", 1, 65535},
    {"db_pool_size", 1, 1024},
};
// The settings that are not plain integers.
const char* const kOtherKeys[] = {"partner_key", "partner_app", "event_policy", "synchronous"};

}  // namespace

std::vector<std::string> ServerConfig::keyNames() {
    std::vector<std::string> names;
    for (const auto& s : kInts) names.push_back(s.name);
    for (const char* name : kOtherKeys) names.push_back(name);
    return names;
}

bool ServerConfig::apply(const std::string& key, const std::string& value, std::string& error) {
    for (const auto& s : kInts) {
        if (key != s.name) continue;
        int64_t v = 0;
        if (!readInt(value, s.lo, s.hi, v)) {
            error = key + " must be an integer from " + std::to_string(s.lo) + " to " + std::to_string(s.hi);
            return false;
        }
        if (key == "ad_ratio")
            adRatio = static_cast<int>(v);
        else if (key == "weather")
            weather = static_cast<int>(v);
        else if (key == "maintenance")
            maintenance = v != 0;
        else if (key == "event_gold_percent")
            eventGoldPercent = static_cast<int>(v);
        else if (key == "event_seed")
            eventSeed = static_cast<uint32_t>(v);
        else if (key == "rate_limit_per_second")
            ratePerSecond = static_cast<double>(v);
        else if (key == "rate_limit_burst")
            rateBurst = static_cast<double>(v);
        else if (key == "max_body_bytes")
            maxBodyBytes = static_cast<size_t>(v);
        else if (key == "max_field_bytes")
            maxFieldBytes = static_cast<size_t>(v);
        else if (key == "stage_ranking_limit")
            stageRankingLimit = static_cast<int>(v);
        else if (key == "weekly_ranking_limit")
            weeklyRankingLimit = static_cast<int>(v);
        else if (key == "ranking_cache_ms")
            rankingCacheMs = static_cast<int>(v);
        else if (key == "max_stage_no")
            maxStageNo = static_cast<int>(v);
        else if (key == "max_catch_point")
            maxCatchPoint = v;
        else if (key == "max_catch_shipment")
            maxCatchShipment = v;
        else if (key == "threads")
            threads = static_cast<int>(v);
        else if (key == "keep_alive_seconds")
            keepAliveSeconds = static_cast<int>(v);
        else if (key == "header_timeout_seconds")
            headerTimeoutSeconds = static_cast<int>(v);
        else if (key == "shutdown_grace_seconds")
            shutdownGraceSeconds = static_cast<int>(v);
        else if (key == "max_connections")
            maxConnections = static_cast<int>(v);
        else if (key == "db_pool_size")
            dbPoolSize = static_cast<int>(v);
        else if (key == "listen_backlog")
            listenBacklog = static_cast<int>(v);
        else
            readTimeoutSeconds = static_cast<int>(v);
        return true;
    }
    if (key == "partner_key") {
        if (value.empty() || !TextRules::isCleanUtf8(value) || value.size() > 200) {
            error = "partner_key must be a non-empty printable text";
            return false;
        }
        partnerKey = value;
        return true;
    }
    if (key == "partner_app") {
        size_t space = value.find_first_of(" \t");
        std::string package = space == std::string::npos ? value : value.substr(0, space);
        std::string appId = space == std::string::npos ? "" : trimmed(value.substr(space));
        if (!isSafeToken(package) || !isSafeToken(appId)) {
            error = "partner_app must be '<packagename> <appId>' made of [A-Za-z0-9._-]";
            return false;
        }
        partnerApps.push_back({package, appId});
        return true;
    }
    if (key == "event_policy") {
        if (value != "daily" && value != "off") {
            error = "event_policy must be daily or off";
            return false;
        }
        eventEnabled = value == "daily";
        return true;
    }
    if (key == "synchronous") {
        if (value != "NORMAL" && value != "FULL") {
            error = "synchronous must be NORMAL or FULL";
            return false;
        }
        synchronousFull = value == "FULL";
        return true;
    }
    error = "unknown setting " + key;
    return false;
}

std::optional<ServerConfig> ServerConfig::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    ServerConfig config;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected key = value";
            return std::nullopt;
        }
        std::string lineError;
        if (!config.apply(trimmed(t.substr(0, eq)), trimmed(t.substr(eq + 1)), lineError)) {
            error = path + ":" + std::to_string(number) + ": " + lineError;
            return std::nullopt;
        }
    }
    return config;
}
