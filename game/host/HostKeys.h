#pragma once

#include "game/data/Setting.h"

// Settings that only the desktop host reads and writes (the game's keys are in game/data's catalogue).
// A tester sets the first two to exercise paths that need a phone.
namespace HostKeys {
// Package names of the partner apps that count as installed, separated by commas or blanks.
inline const TextSetting installedApps{"hostInstalledApps"};
// Offer a simulated rewarded video that ends by itself a few seconds after it starts.
inline const BoolSetting simulatedVideo{"hostSimulatedVideo"};
// The last push-notification switch the game told the host.
inline const BoolSetting pushNotification{"hostPushNotification"};
// Ledger number of the last purchase whose credit reached the settings file. It is flushed together
// with the credit, so a crash between credit and ledger update never credits a purchase twice.
inline const IntSetting purchaseCredited{"hostPurchaseCredited"};
// Where the player left the game's window last, in screen units (a width of 0: never).
inline const IntSetting windowX{"hostWindowX"};
inline const IntSetting windowY{"hostWindowY"};
inline const IntSetting windowWidth{"hostWindowWidth"};
inline const IntSetting windowHeight{"hostWindowHeight"};
}  // namespace HostKeys
