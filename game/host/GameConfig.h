#pragma once

#include <string>

// The build settings of the game: where its servers and web pages are. The launch fills them from
// the command line and the environment; the networking and option screens read them. Main thread.
class GameConfig {
public:
    // Base address of the game server, ending with '/'.
    static const std::string& serverUrl();
    // Base address of the partner-list service ("getlist.php"), ending with '/'; the game server
    // unless BIRDS_PARTNER_URL says otherwise.
    static const std::string& partnerListUrl();
    // The partner-list key: BIRDS_PARTNER_KEY, else the key the service was built with.
    static const std::string& partnerListKey();
    // Pages opened in the browser.
    static std::string termsPageUrl();
    static std::string privacyPageUrl();
    static std::string supportPageUrl();
    // BIRDS_SNS_URL / BIRDS_STORE_URL, else the game server's front page.
    static const std::string& snsPageUrl();
    static const std::string& storePageUrl();

    static void configure(const std::string& serverUrl);
};
