#pragma once

#include <string>

#include "game/host/AdmobDelegate.h"
#include "game/host/InappPurchaseDelegate.h"

// The game's calls into the host. On the desktop: a sandbox store with a ledger in the data folder,
// no adverts (a setting simulates a rewarded video), shares saved to the "shares" folder. Every
// report comes back on the main thread. Main thread only.
class AppPlatform {
public:
    // Called by the launch before the first scene: loads the purchase ledger and forgets delegates and
    // any running video of an earlier run in this process.
    static void startHost();

    // A random device identifier, made once and kept in the data folder.
    static std::string getUUID();

    // Starts the purchase of product 1..8 ("egg_5" ... "feather_14000"); other numbers do nothing.
    // The player confirms in a dialog; the result reaches the purchase delegate. While a purchase is
    // open a second one is refused (onCancel).
    static void buyPoint(int product);

    // Delegates are nodes and are held weakly: once the node is removed with clean-up it is never
    // called. nullptr clears. Setting a purchase delegate delivers purchases paid but not yet
    // credited (in the next frame).
    static void setDelegate(InappPurchaseDelegate* delegate);
    static void setInterstitialDelegate(AdmobDelegate* delegate);
    // The live delegates, nullptr when none.
    static InappPurchaseDelegate* purchaseDelegate();
    static AdmobDelegate* interstitialDelegate();

    // Shares the picture and text through app 1 twitter, 2 facebook, 3 line, 4 Instagram (else
    // twitter); the outcome arrives as moveSNS / outSNS in the next frame.
    static void callSNSApp(const std::string& text, int appCode, const std::string& imagePath);

    // Rewarded video: ready to show / start it (stores isVideoAd) / watched to the end.
    static bool isThereMovie();
    static void showMovie();
    static bool isMovieEnd();

    static void initInterstitialAd();
};
