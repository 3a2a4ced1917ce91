/*
 * Turns the settings file into a ServerConfig through one table that maps each key to a function
 * checking and storing its value. load() splits the file into lines and hands each key and value
 * to apply(), which looks the key up in settings() and runs its function. The helpers integer()
 * and either() build such functions for plain fields, while the partner keys have their own. The
 * first bad line ends the load, and its message gains the path and line number on the way out.
 */
#include "server/ServerConfig.h"

#include <fstream>
#include <functional>

#include "server/TextRules.h"

namespace {

// Strips both ends only and keeps inner blanks. Removing the carriage return lets files with CR LF
// line ends load, as getline() leaves it on the line.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Compares explicit ranges instead of using isalnum(), so the result does not depend on the
// locale.
bool isSafeToken(const std::string& s) {
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

// Applies one value to the settings; false with `error` filled when the value is refused.
using Apply = std::function<bool(ServerConfig&, const std::string& value, std::string& error)>;

struct Setting {
    const char* key;
    Apply apply;
};

// The range is tested on the parsed number before the cast, so lo and hi must fit the field's type
// or the cast would change the value. The same template serves int, bool, double and size_t
// fields; for a bool the bounds 0 and 1 make the cast exact.
template <typename Field>
Setting integer(const char* key, Field ServerConfig::*field, int64_t lo, int64_t hi) {
    return {key, [key, field, lo, hi](ServerConfig& config, const std::string& value, std::string& error) {
                auto v = TextRules::parseInteger(value);
                if (!v || *v < lo || *v > hi) {
                    error = std::string(key) + " must be an integer from " + std::to_string(lo) + " to " +
                            std::to_string(hi);
                    return false;
                }
                config.*field = static_cast<Field>(*v);
                return true;
            }};
}

struct Choice {
    const char* text;
    bool value;
};

// Ties two words to the two states of a bool. The words need not follow any order: for
// "synchronous" the first one, NORMAL, means false.
Setting either(const char* key, bool ServerConfig::*field, Choice first, Choice second) {
    return {key,
            [key, field, first, second](ServerConfig& config, const std::string& value, std::string& error) {
                for (const Choice& choice : {first, second}) {
                    // The match is exact and case-sensitive, so "normal" is refused where NORMAL
                    // is expected.
                    if (value != choice.text) continue;
                    config.*field = choice.value;
                    return true;
                }
                error = std::string(key) + " must be " + first.text + " or " + second.text;
                return false;
            }};
}

bool applyPartnerKey(ServerConfig& config, const std::string& value, std::string& error) {
    // The limit of 200 counts bytes, not characters, so a text in a multi-byte script reaches it
    // sooner.
    if (value.empty() || !TextRules::isCleanUtf8(value) || value.size() > 200) {
        error = "partner_key must be a non-empty printable text";
        return false;
    }
    config.partnerKey = value;
    return true;
}

// "<packagename> <appId>"; each line adds one app.
bool applyPartnerApp(ServerConfig& config, const std::string& value, std::string& error) {
    // Splits at the first blank: "com.example.app 12" gives the package "com.example.app" and the
    // id "12". With no blank the id stays empty and isSafeToken() refuses it; a third word stays
    // in the id, whose inner blank is refused as well.
    size_t space = value.find_first_of(" \t");
    std::string package = space == std::string::npos ? value : value.substr(0, space);
    std::string appId = space == std::string::npos ? "" : trimmed(value.substr(space));
    if (!isSafeToken(package) || !isSafeToken(appId)) {
        error = "partner_app must be '<packagename> <appId>' made of [A-Za-z0-9._-]";
        return false;
    }
    // Appends, so repeated lines add up, whereas for the other keys the last line wins.
    config.partnerApps.push_back({package, appId});
    return true;
}

// Every key of the settings file; the defaults are the fields' initial values.
const std::vector<Setting>& settings() {
    // Built once, on first use, and shared by lookup and keyNames(), so a setting added here is
    // both accepted and listed. The upper bound of event_seed is the largest uint32_t, the type of
    // its field.
    static const std::vector<Setting> table = {
        integer("ad_ratio", &ServerConfig::adRatio, 0, 100),
        integer("weather", &ServerConfig::weather, 0, 4),
        integer("maintenance", &ServerConfig::maintenance, 0, 1),
        {"partner_key", applyPartnerKey},
        {"partner_app", applyPartnerApp},
        either("event_policy", &ServerConfig::eventEnabled, {"daily", true}, {"off", false}),
        integer("event_gold_percent", &ServerConfig::eventGoldPercent, 0, 100),
        integer("event_seed", &ServerConfig::eventSeed, 0, 4294967295LL),
        integer("rate_limit_per_second", &ServerConfig::ratePerSecond, 0, 1000000),
        integer("rate_limit_burst", &ServerConfig::rateBurst, 1, 1000000),
        integer("max_body_bytes", &ServerConfig::maxBodyBytes, 64, 65536),
        integer("max_field_bytes", &ServerConfig::maxFieldBytes, 16, 4096),
        integer("stage_ranking_limit", &ServerConfig::stageRankingLimit, 1, 1000),
        integer("ranking_cache_ms", &ServerConfig::rankingCacheMs, 0, 3600000),
        integer("weekly_ranking_limit", &ServerConfig::weeklyRankingLimit, 1, 1000),
        integer("max_stage_no", &ServerConfig::maxStageNo, 1, 1000),
        integer("max_catch_point", &ServerConfig::maxCatchPoint, 0, 1000000000),
        integer("max_catch_shipment", &ServerConfig::maxCatchShipment, 0, 100000),
        integer("threads", &ServerConfig::threads, 2, 1024),
        integer("keep_alive_seconds", &ServerConfig::keepAliveSeconds, 1, 3600),
        integer("read_timeout_seconds", &ServerConfig::readTimeoutSeconds, 1, 3600),
        integer("header_timeout_seconds", &ServerConfig::headerTimeoutSeconds, 1, 3600),
        integer("shutdown_grace_seconds", &ServerConfig::shutdownGraceSeconds, 0, 3600),
        integer("max_connections", &ServerConfig::maxConnections, 1, 1000000),
        integer("listen_backlog", &ServerConfig::listenBacklog, 1, 65535),
        integer("db_pool_size", &ServerConfig::dbPoolSize, 1, 1024),
        either("synchronous", &ServerConfig::synchronousFull, {"NORMAL", false}, {"FULL", true}),
    };
    return table;
}

}  // namespace

std::vector<std::string> ServerConfig::keyNames() {
    std::vector<std::string> names;
    for (const Setting& s : settings()) names.push_back(s.key);
    return names;
}

bool ServerConfig::apply(const std::string& key, const std::string& value, std::string& error) {
    // A refused value leaves the settings as they were, because the table's functions store only
    // after their checks pass.
    for (const Setting& s : settings())
        if (key == s.key) return s.apply(*this, value, error);
    error = "unknown setting " + key;
    return false;
}

std::optional<ServerConfig> ServerConfig::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // Starts from the defaults, so keys absent from the file keep them. The object is returned
    // only when all lines were accepted.
    ServerConfig config;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trimmed(line);
        // A '#' counts only as the first visible character; after a value it would be part of that
        // value.
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' separates, so "partner_key = a=b" gives the value "a=b".
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected key = value";
            return std::nullopt;
        }
        std::string lineError;
        // For "ad_ratio = 150" on the third line of x.conf the final message is "x.conf:3:
        // ad_ratio must be an integer from 0 to 100".
        if (!config.apply(trimmed(t.substr(0, eq)), trimmed(t.substr(eq + 1)), lineError)) {
            error = path + ":" + std::to_string(number) + ": " + lineError;
            return std::nullopt;
        }
    }
    return config;
}
