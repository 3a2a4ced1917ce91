/*
 * Turns host reports into delegate calls, settings changes or a file write, and maps product ids
 * to numbers and back. Delegates are fetched from AppPlatform at the moment of each report, so one
 * that is gone by then gets no call. The report methods act inside the caller's stack; post()
 * queues them for the main thread instead.
 */
#include "game/host/HostBridge.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "engine/core/Director.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"

namespace {

// The position gives the number: "egg_5" at index 0 is product 1. Reordering the list changes
// which product a number buys, and kProductCount must match its length.
constexpr const char* kProducts[] = {"egg_5",       "egg_10",       "egg_30",       "egg_60",
                                     "feather_200", "feather_1000", "feather_5000", "feather_14000"};
constexpr int kProductCount = 8;

// Digits only, above zero; larger numbers read as the largest integer.
std::optional<int> parseAmount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capping at each digit keeps the next multiplication within long long, however long the
        // text is. Leading zeros are accepted, so "007" reads as 7, while "000" is refused after
        // the loop.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    if (value == 0) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

void HostBridge::post(std::function<void()> report) {
    engine::Director::instance().runOnMainThread(std::move(report));
}

int HostBridge::productNumber(const std::string& productId) {
    for (int i = 0; i < kProductCount; ++i) {
        if (productId == kProducts[i]) return i + 1;
    }
    return 0;
}

std::string HostBridge::productId(int productNumber) {
    if (productNumber < 1 || productNumber > kProductCount) return "";
    return kProducts[productNumber - 1];
}

// SandboxStore::deliverPending() keeps its credited mark only on true, so true may be returned
// only after the delegate's onSuccess() has run.
bool HostBridge::onSuccess(const std::string& productId) {
    InappPurchaseDelegate* delegate = AppPlatform::purchaseDelegate();
    engine::log("call delegate onSuccess [%s]", productId.c_str());
    if (!delegate) return false;
    int product = productNumber(productId);
    if (product == 0) {
        delegate->onCancel();
        return false;
    }
    delegate->onSuccess(product);
    return true;
}

void HostBridge::onCancel() {
    if (InappPurchaseDelegate* delegate = AppPlatform::purchaseDelegate()) delegate->onCancel();
}

void HostBridge::moveSNS() {
    settings::isSnsSuccess.set(true);
    if (settings::shareBirdMode.get()) {
        settings::isBirdShareUpdate.set(true);
        settings::isShareSuccess.set(true);
    }
    settings::flush();
}

// In bird mode isBirdShareUpdate is raised just as after a completed share; isShareSuccess tells
// the two outcomes apart. Outside that mode no setting changes here.
void HostBridge::outSNS() {
    if (settings::shareBirdMode.get()) {
        settings::isBirdShareUpdate.set(true);
        settings::isShareSuccess.set(false);
    }
    settings::flush();
}

void HostBridge::dissmissInterstitial() {
    if (AdmobDelegate* delegate = AppPlatform::interstitialDelegate()) delegate->dissmissInterstitial();
}

bool HostBridge::setPoint(const std::string& kind, const std::string& amount) {
    const IntSetting* coin = kind == "s"   ? &settings::silverCoin
                             : kind == "g" ? &settings::goldCoin
                                           : nullptr;
    auto add = parseAmount(amount);
    if (!coin || !add) {
        engine::logWarning("setPoint refused [%s] [%s]", kind.c_str(), amount.c_str());
        return false;
    }
    // Added as long long so that the cap can work: 2147483000 plus 1000 exceeds INT_MAX and is
    // stored as 2147483647.
    long long sum = static_cast<long long>(coin->get()) + *add;
    coin->set(static_cast<int>(std::min<long long>(sum, INT_MAX)));
    return settings::flush();
}

bool HostBridge::makeRewardInfoFile(const std::string& appId, const std::string& reward,
                                    const std::string& value, const std::string& limit) {
    auto& files = engine::FileUtils::instance();
    engine::PlistDict info{{"appId", appId}, {"reward", reward}, {"value", value}, {"limit", limit}};
    return files.writeValueMapToFile(info, files.getWritablePath() + "rewardInfo.svd");
}
