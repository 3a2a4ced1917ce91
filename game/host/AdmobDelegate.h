#pragma once

// Receives the end of an interstitial advert on the main thread.
class AdmobDelegate {
public:
    virtual ~AdmobDelegate() = default;
    virtual void dissmissInterstitial() {}
};
