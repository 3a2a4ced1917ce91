#pragma once

// Receives the host's purchase reports on the main thread. Every operation defaults to doing nothing.
class InappPurchaseDelegate {
public:
    virtual ~InappPurchaseDelegate() = default;
    // A purchase of product number 1..8 was completed; credit it before returning.
    virtual void onSuccess(int product) { (void)product; }
    virtual void onCancel() {}
    virtual void onPurchaseComplete() {}
};
