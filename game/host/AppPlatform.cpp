/*
 * Routes the game's requests to the sandbox store, the share folder, the simulated video and the
 * host command channel, and keeps the two delegates that receive later reports. Share and purchase
 * outcomes come back through HostBridge, which asks here for the live delegate when it has a
 * purchase or interstitial report. The delegate slots are function-local statics that outlive a
 * run, so startHost() has to clear them.
 */
#include "game/host/AppPlatform.h"

#include "engine/core/Node.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/host/DeviceId.h"
#include "game/host/HostBridge.h"
#include "game/host/HostCommands.h"
#include "game/host/SandboxStore.h"
#include "game/host/ShareFolder.h"
#include "game/host/SimulatedVideo.h"
#include "game/host/WeakDelegate.h"

namespace {

WeakDelegate<InappPurchaseDelegate>& purchaseSlot() {
    static WeakDelegate<InappPurchaseDelegate> slot;
    return slot;
}

WeakDelegate<AdmobDelegate>& interstitialSlot() {
    static WeakDelegate<AdmobDelegate> slot;
    return slot;
}

// A delegate lives as long as the node it is part of.
template <class T>
void setWeak(WeakDelegate<T>& slot, T* delegate, const char* what) {
    if (!delegate) {
        slot.clear();
        return;
    }
    // The cast goes sideways, from the delegate interface to the node base of the same object, so
    // it succeeds only for a class derived from both. Without a node there is no life token to tie
    // the slot to, so the slot is left empty.
    auto* node = dynamic_cast<engine::Node*>(delegate);
    if (!node) {
        engine::logWarning("%s delegate refused: it is not a node", what);
        slot.clear();
        return;
    }
    slot.set(delegate, node->lifeToken());
}

const char* snsAppName(int appCode) {
    switch (appCode) {
        case 2:
            return "facebook";
        case 3:
            return "line";
        case 4:
            return "Instagram";
        default:
            return "twitter";
    }
}

}  // namespace

void AppPlatform::startHost() {
    purchaseSlot().clear();
    interstitialSlot().clear();
    SimulatedVideo::instance().reset();
    SandboxStore::instance().open();
    HostCommands::install();
}

std::string AppPlatform::getUUID() {
    return DeviceId::get();
}

void AppPlatform::buyPoint(int product) {
    SandboxStore::instance().buy(product);
}

void AppPlatform::setDelegate(InappPurchaseDelegate* delegate) {
    setWeak(purchaseSlot(), delegate, "purchase");
    // Testing the slot instead of the argument also covers a delegate that was refused. Delivery
    // is posted so that onSuccess() does not run inside setDelegate(), while the caller may still
    // be setting itself up.
    if (purchaseSlot().get()) HostBridge::post([] { SandboxStore::instance().deliverPending(); });
}

void AppPlatform::setInterstitialDelegate(AdmobDelegate* delegate) {
    setWeak(interstitialSlot(), delegate, "interstitial");
}

InappPurchaseDelegate* AppPlatform::purchaseDelegate() {
    return purchaseSlot().get();
}

AdmobDelegate* AppPlatform::interstitialDelegate() {
    return interstitialSlot().get();
}

void AppPlatform::callSNSApp(const std::string& text, int appCode, const std::string& imagePath) {
    // An empty result from save() counts as an abandoned share; either way one report is posted.
    bool saved = !ShareFolder::save(text, snsAppName(appCode), imagePath).empty();
    HostBridge::post(saved ? &HostBridge::moveSNS : &HostBridge::outSNS);
}

bool AppPlatform::isThereMovie() {
    return SimulatedVideo::instance().isOffered();
}

void AppPlatform::showMovie() {
    settings::isVideoAd.store(true);
    HostCommands::send("", HostCommands::kShowAdMovie);
}

bool AppPlatform::isMovieEnd() {
    return SimulatedVideo::instance().hasEnded();
}

void AppPlatform::initInterstitialAd() {
    HostCommands::send("", HostCommands::kLoadInterstitial);
}
