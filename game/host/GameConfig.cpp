/*
 * Holds the addresses in one process-wide Config that starts with local defaults and is
 * overwritten by configure(). The getters read it on each call, and the references they return
 * show the new values after a later configure().
 */
#include "game/host/GameConfig.h"

#include <cstdlib>

namespace {

constexpr const char* kDefaultPartnerKey = "19870415kmp";

// The order of the members matters: the later addresses are initialised from server, which must be
// declared before them.
struct Config {
    std::string server = "http://127.0.0.1:8080/";
    std::string partnerUrl = server;
    std::string partnerKey = kDefaultPartnerKey;
    std::string snsPage = server;
    std::string storePage = server;
};

Config& config() {
    static Config c;
    return c;
}

std::string withSlash(std::string url) {
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

}  // namespace

void GameConfig::configure(const std::string& serverUrl) {
    Config& c = config();
    // Set first, because the fallbacks below read it. The slash is needed since the page getters
    // append names such as "rule.php" directly; the SNS and store pages are kept as given.
    c.server = withSlash(serverUrl);
    c.partnerUrl = withSlash(envOr("BIRDS_PARTNER_URL", c.server));
    c.partnerKey = envOr("BIRDS_PARTNER_KEY", kDefaultPartnerKey);
    c.snsPage = envOr("BIRDS_SNS_URL", c.server);
    c.storePage = envOr("BIRDS_STORE_URL", c.server);
}

const std::string& GameConfig::serverUrl() {
    return config().server;
}
const std::string& GameConfig::partnerListUrl() {
    return config().partnerUrl;
}
const std::string& GameConfig::partnerListKey() {
    return config().partnerKey;
}
std::string GameConfig::termsPageUrl() {
    return config().server + "rule.php";
}
std::string GameConfig::privacyPageUrl() {
    return config().server + "policy.php";
}
std::string GameConfig::supportPageUrl() {
    return config().server + "support.php";
}
const std::string& GameConfig::snsPageUrl() {
    return config().snsPage;
}
const std::string& GameConfig::storePageUrl() {
    return config().storePage;
}
