#pragma once

#include "game/host/PurchaseLedger.h"

// The desktop's pretend store. A purchase is written to the ledger as pending, confirmed by the
// player in a dialog (delivered), handed to the purchase delegate, and consumed only once the credit
// is in the flushed settings file. Purchases still delivered are handed over again when a delegate is
// next set, also after a restart. Main thread only.
class SandboxStore {
public:
    static SandboxStore& instance();

    // Loads "purchases.json" of the data folder. A purchase left unanswered is cancelled; one whose
    // credit already reached the settings file is consumed.
    void open();
    // Opens the confirmation dialog for product 1..8; false (and onCancel next frame) when refused.
    bool buy(int product);
    // The player's answer in the dialog of purchase `seq`.
    void confirm(int seq);
    void decline(int seq);
    // Hands the delivered purchase to the live delegate, if there are both.
    void deliverPending();

    const PurchaseLedger& ledger() const { return ledger_; }

private:
    SandboxStore();
    void cancel(int seq);

    PurchaseLedger ledger_;
};
