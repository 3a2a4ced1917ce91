/*
 * Checks how settings are parsed, both one key at a time through apply() and as a whole file
 * through load(). The table of integer keys drives the range test and is also compared with
 * keyNames(). Refusals go through refusal(), which also demands that the settings stay at their
 * defaults. Error texts are compared in full, so a change of wording in the server has to be made
 * here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "server/ServerConfig.h"
#include "tests/support/TempDir.h"

namespace {

// One integer setting with its inclusive limits and a reader for its field. The reader returns
// double so that fields of different types fit one table; the largest limit, 4294967295, is still
// exact in a double.
struct IntegerKey {
    const char* key;
    int64_t lo, hi;
    std::function<double(const ServerConfig&)> field;
};

// A new integer setting gets its range checks by a row here; the limits must equal those apply()
// enforces, because they also appear in the expected message.
const IntegerKey kIntegerKeys[] = {
    {"ad_ratio", 0, 100, [](const ServerConfig& c) { return c.adRatio; }},
    {"weather", 0, 4, [](const ServerConfig& c) { return c.weather; }},
    {"maintenance", 0, 1, [](const ServerConfig& c) { return c.maintenance; }},
    {"event_gold_percent", 0, 100, [](const ServerConfig& c) { return c.eventGoldPercent; }},
    {"event_seed", 0, 4294967295LL, [](const ServerConfig& c) { return c.eventSeed; }},
    {"rate_limit_per_second", 0, 1000000, [](const ServerConfig& c) { return c.ratePerSecond; }},
    {"rate_limit_burst", 1, 1000000, [](const ServerConfig& c) { return c.rateBurst; }},
    {"max_body_bytes", 64, 65536, [](const ServerConfig& c) { return c.maxBodyBytes; }},
    {"max_field_bytes", 16, 4096, [](const ServerConfig& c) { return c.maxFieldBytes; }},
    {"stage_ranking_limit", 1, 1000, [](const ServerConfig& c) { return c.stageRankingLimit; }},
    {"weekly_ranking_limit", 1, 1000, [](const ServerConfig& c) { return c.weeklyRankingLimit; }},
    {"ranking_cache_ms", 0, 3600000, [](const ServerConfig& c) { return c.rankingCacheMs; }},
    {"max_stage_no", 1, 1000, [](const ServerConfig& c) { return c.maxStageNo; }},
    {"max_catch_point", 0, 1000000000, [](const ServerConfig& c) { return c.maxCatchPoint; }},
    {"max_catch_shipment", 0, 100000, [](const ServerConfig& c) { return c.maxCatchShipment; }},
    {"threads", 2, 1024, [](const ServerConfig& c) { return c.threads; }},
    {"keep_alive_seconds", 1, 3600, [](const ServerConfig& c) { return c.keepAliveSeconds; }},
    {"read_timeout_seconds", 1, 3600, [](const ServerConfig& c) { return c.readTimeoutSeconds; }},
    {"header_timeout_seconds", 1, 3600, [](const ServerConfig& c) { return c.headerTimeoutSeconds; }},
    {"shutdown_grace_seconds", 0, 3600, [](const ServerConfig& c) { return c.shutdownGraceSeconds; }},
    {"max_connections", 1, 1000000, [](const ServerConfig& c) { return c.maxConnections; }},
    {"listen_backlog", 1, 65535, [](const ServerConfig& c) { return c.listenBacklog; }},
    {"db_pool_size", 1, 1024, [](const ServerConfig& c) { return c.dbPoolSize; }},
};

// Applies a value that must be refused to fresh settings and returns the message for the caller to
// compare.
std::string refusal(const std::string& key, const std::string& value) {
    ServerConfig config;
    std::string error;
    EXPECT_FALSE(config.apply(key, value, error)) << key << " = " << value;
    // Compares the whole object, so a value stored before its check failed would be noticed, in
    // whichever compared field it landed.
    EXPECT_TRUE(config == ServerConfig{}) << "a refused " << key << " changed the settings";
    return error;
}

}  // namespace

TEST(ServerConfig, IntegerKeysTakeTheirRangeIntoTheirOwnFieldOnly) {
    for (const IntegerKey& k : kIntegerKeys) {
        for (int64_t value : {k.lo, k.hi}) {
            // Fresh settings for each value, so that a field changed by an earlier key cannot hide
            // or cause a difference.
            ServerConfig config;
            std::string error;
            ASSERT_TRUE(config.apply(k.key, std::to_string(value), error)) << k.key << ": " << error;
            EXPECT_EQ(k.field(config), static_cast<double>(value)) << k.key;
            // Every other field keeps its default.
            for (const IntegerKey& other : kIntegerKeys) {
                // Compares the pointers, not the text. That is enough, as both rows come from the
                // same table and a row is left out only against itself.
                if (other.key != k.key) {
                    EXPECT_EQ(other.field(config), other.field(ServerConfig{})) << k.key;
                }
            }
        }
        // For weather this gives "weather must be an integer from 0 to 4".
        const std::string expected = std::string(k.key) + " must be an integer from " + std::to_string(k.lo) +
                                     " to " + std::to_string(k.hi);
        // The first two lie just outside the range, for weather -1 and 5. "+3" would be in range
        // for weather, so it shows that a leading plus sign is refused as a matter of form.
        for (const std::string& bad : {std::to_string(k.lo - 1), std::to_string(k.hi + 1), std::string("1.5"),
                                       std::string(""), std::string("ten"), std::string("+3")})
            EXPECT_EQ(refusal(k.key, bad), expected) << bad;
    }
}

TEST(ServerConfig, TextKeysAcceptTheirFormsAndNameThemWhenRefusing) {
    // Shared by the accepted values below, so later calls also show that a setting can be
    // replaced.
    ServerConfig config;
    std::string error;
    ASSERT_TRUE(config.apply("partner_key", "other-key", error));
    EXPECT_EQ(config.partnerKey, "other-key");
    // Both states are set in turn, so at least one of the two checks needs a real change, whatever
    // the default is. The same holds for synchronous below.
    ASSERT_TRUE(config.apply("event_policy", "off", error));
    EXPECT_FALSE(config.eventEnabled);
    ASSERT_TRUE(config.apply("event_policy", "daily", error));
    EXPECT_TRUE(config.eventEnabled);
    ASSERT_TRUE(config.apply("synchronous", "FULL", error));
    EXPECT_TRUE(config.synchronousFull);
    ASSERT_TRUE(config.apply("synchronous", "NORMAL", error));
    EXPECT_FALSE(config.synchronousFull);
    // Repeatable; the app id may follow a tab and keeps no trailing blank.
    ASSERT_TRUE(config.apply("partner_app", "com.example.a 12", error));
    ASSERT_TRUE(config.apply("partner_app", "com.example.b\t x-9 ", error));
    // The pairs must be kept in the order they were given, with the tab and blanks around the
    // second id gone.
    EXPECT_EQ(config.partnerApps,
              (std::vector<PartnerApp>{{"com.example.a", "12"}, {"com.example.b", "x-9"}}));

    const std::string partnerKey = "partner_key must be a non-empty printable text";
    const std::string partnerApp = "partner_app must be '<packagename> <appId>' made of [A-Za-z0-9._-]";
    // Refused values with their full messages. The bytes C3 28 are not valid UTF-8, since C3 must
    // be followed by a byte from 80 to BF. The texts of 201 bytes are one over the limit. "Daily"
    // and "normal" show that case counts, and "maintenence" is a misspelling that must be reported
    // as it was written.
    const struct {
        const char* key;
        std::string value;
        std::string error;
    } refused[] = {
        {"partner_key", "", partnerKey},
        {"partner_key", "tab\there", partnerKey},
        {"partner_key", "\xC3\x28", partnerKey},
        {"partner_key", std::string(201, 'k'), partnerKey},
        {"partner_app", "com.example", partnerApp},
        {"partner_app", "com/example 1", partnerApp},
        {"partner_app", "com.example 1;2", partnerApp},
        {"partner_app", "com.example " + std::string(201, '1'), partnerApp},
        {"event_policy", "weekly", "event_policy must be daily or off"},
        {"event_policy", "Daily", "event_policy must be daily or off"},
        {"synchronous", "normal", "synchronous must be NORMAL or FULL"},
        {"synchronous", "OFF", "synchronous must be NORMAL or FULL"},
        {"maintenence", "1", "unknown setting maintenence"},
        {"", "1", "unknown setting "},
    };
    for (const auto& r : refused) EXPECT_EQ(refusal(r.key, r.value), r.error) << r.key << " = " << r.value;
    // The other side of the limit: 201 bytes were refused above, 200 must pass.
    EXPECT_TRUE(config.apply("partner_key", std::string(200, 'k'), error)) << "200 bytes are allowed";
}

TEST(ServerConfig, EveryNamedKeyIsKnownToApply) {
    const std::vector<std::string> names = ServerConfig::keyNames();
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a key named twice";
    for (const std::string& key : names) {
        ServerConfig config;
        std::string error;
        // The result is ignored, because many keys refuse an empty value. Only the reason counts:
        // the message must not be the one for an unknown key.
        config.apply(key, "", error);
        EXPECT_NE(error, "unknown setting " + key);
    }
    for (const IntegerKey& k : kIntegerKeys)
        EXPECT_NE(std::find(names.begin(), names.end(), k.key), names.end()) << k.key;
    for (const char* key : {"partner_key", "partner_app", "event_policy", "synchronous"})
        EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key;
}

TEST(ServerConfig, FileErrorsNameTheLine) {
    TempDir dir;
    std::string error;
    // Mixes blanks, a tab, a CRLF ending, empty lines and comments. The commented weather = 9 lies
    // outside 0 to 4, so reading it as a setting would make the load fail.
    auto good = ServerConfig::load(dir.write("good.conf",
                                             "# comment\n\n  ad_ratio\t=  7 \r\n"
                                             "weather=3\n   \n#weather = 9\n"),
                                   error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->adRatio, 7);
    EXPECT_EQ(good->weather, 3);

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"ad_ratio = 1\njust words\n", ":2: expected key = value"},
        {"\n\nweather = 5\n", ":3: weather must be an integer from 0 to 4"},
        {"ad_ratio = 1\n = 3\n", ":2: unknown setting "},
    };
    for (const auto& b : bad) {
        // The same file is written anew each time, and error is reused, so a message must replace
        // the previous one and not be added to it.
        const std::string path = dir.write("bad.conf", b.text);
        EXPECT_FALSE(ServerConfig::load(path, error)) << b.text;
        EXPECT_EQ(error, path + b.error);
    }
    EXPECT_FALSE(ServerConfig::load(dir.file("none.conf"), error));
    // No line number here, since no line was read.
    EXPECT_EQ(error, "cannot read " + dir.file("none.conf"));
}
