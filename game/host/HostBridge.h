#pragma once

#include <functional>
#include <string>

// The host's reports to the game (the phone host's exported callbacks). Each runs on the main thread
// and acts at once; a report that starts elsewhere, or must not run inside the call that caused it,
// goes through post() and runs at the start of the next frame.
class HostBridge {
public:
    static void post(std::function<void()> report);

    // A completed purchase of a product id of the shop: the purchase delegate's onSuccess(n). Any
    // other id: the delegate's onCancel(). True when a live delegate was given onSuccess.
    static bool onSuccess(const std::string& productId);
    static void onCancel();
    // A share ended well / was abandoned.
    static void moveSNS();
    static void outSNS();
    static void dissmissInterstitial();
    // Adds a partner reward: kind "s" feathers, "g" eggs. Only a positive whole number is taken, and
    // the sum stops at the largest integer instead of wrapping. False (one log line) otherwise.
    static bool setPoint(const std::string& kind, const std::string& amount);
    // Rewrites "rewardInfo.svd" of the data folder with the four texts.
    static bool makeRewardInfoFile(const std::string& appId, const std::string& reward,
                                   const std::string& value, const std::string& limit);

    // Product number 1..8 of a product id, or 0.
    static int productNumber(const std::string& productId);
    // Product id of a number 1..8, or "".
    static std::string productId(int productNumber);
};
