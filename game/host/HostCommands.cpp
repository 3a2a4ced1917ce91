/*
 * Uses the engine's message box as the channel for host commands. install() registers handle() as
 * the hook, and send() goes through the same message box, so commands from the game and from
 * AppPlatform take one path. install() must therefore run before a command sent this way can take
 * effect.
 */
#include "game/host/HostCommands.h"

#include "engine/svc/Log.h"
#include "engine/ui/MessageBox.h"
#include "game/host/AddressNotice.h"
#include "game/host/HostBridge.h"
#include "game/host/HostKeys.h"
#include "game/host/SimulatedVideo.h"
#include "game/host/UrlOpener.h"

bool HostCommands::handle(const std::string& message, const std::string& title) {
    if (title == kNoticeUrl) {
        // Without a browser the player still learns where the page is.
        UrlOpener::open(message, [message] { AddressNotice::show(message); });
    } else if (title == kShowAdMovie) {
        SimulatedVideo::instance().start();
    } else if (title == kLoadInterstitial) {
        engine::log("interstitial: none on this host");
    } else if (title == kShowInterstitial) {
        // No advert to show: it counts as dismissed at once.
        HostBridge::post(&HostBridge::dissmissInterstitial);
    } else if (title == kPushNotification) {
        // Only these exact texts change the stored switch. Any other text is logged, but still
        // counts as handled, so no dialog appears for it.
        if (message == "ON" || message == "OFF") {
            HostKeys::pushNotification.store(message == "ON");
        } else {
            engine::log("push switch [%s] ignored", message.c_str());
        }
    } else {
        return false;
    }
    return true;
}

void HostCommands::install() {
    engine::setMessageBoxHook(&HostCommands::handle);
}

void HostCommands::send(const std::string& message, const std::string& title) {
    engine::MessageBox(message, title);
}
