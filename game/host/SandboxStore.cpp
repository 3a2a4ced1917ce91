/*
 * Runs a test purchase from request to credit. buy() records a pending entry and shows the dialog,
 * confirm() marks the entry delivered, and a posted deliverPending() credits it through the
 * delegate and closes it as consumed. The ledger and the purchaseCredited setting together tell
 * how far a purchase got, so a run that ended midway can be picked up later. open() must come
 * before buy(), since the constructor's ledger is not loaded and refuses purchases.
 */
#include "game/host/SandboxStore.h"

#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"
#include "game/host/HostBridge.h"
#include "game/host/HostKeys.h"
#include "game/host/PurchaseDialog.h"

namespace {

std::string ledgerPath() {
    return engine::FileUtils::instance().getWritablePath() + "purchases.json";
}

}  // namespace

SandboxStore& SandboxStore::instance() {
    static SandboxStore store;
    return store;
}

SandboxStore::SandboxStore() : ledger_("") {}

void SandboxStore::open() {
    ledger_ = PurchaseLedger(ledgerPath());
    if (!ledger_.load()) return;
    const PurchaseLedger::Entry* entry = ledger_.openEntry();
    if (!entry) return;
    // A pending entry was never confirmed, so it is cancelled. A delivered one at or below the
    // credited mark only needs closing. One above it, such as entry 5 with the mark at 4, stays
    // open for deliverPending().
    if (entry->state == PurchaseLedger::State::Pending) {
        ledger_.setState(entry->seq, PurchaseLedger::State::Cancelled);
    } else if (entry->seq <= HostKeys::purchaseCredited.get()) {
        ledger_.setState(entry->seq, PurchaseLedger::State::Consumed);
    }
}

bool SandboxStore::buy(int product) {
    std::string id = HostBridge::productId(product);
    if (id.empty()) return false;
    auto seq = ledger_.begin(id);
    if (!seq) {
        engine::logWarning("purchase of %s refused: another purchase is open or the ledger is unusable",
                           id.c_str());
        HostBridge::post([] { HostBridge::onCancel(); });
        return false;
    }
    if (!PurchaseDialog::show(*seq, id)) {
        // Without a dialog nobody could answer, and the open entry would block later purchases.
        cancel(*seq);
        return false;
    }
    return true;
}

void SandboxStore::confirm(int seq) {
    const PurchaseLedger::Entry* entry = ledger_.openEntry();
    // A late or repeated answer changes nothing: the entry must still be the pending one that the
    // dialog was opened for.
    if (!entry || entry->seq != seq || entry->state != PurchaseLedger::State::Pending) return;
    // The delivered state has to be on disk before a credit is given. If it cannot be saved,
    // nothing is credited and a cancel is reported.
    if (!ledger_.setState(seq, PurchaseLedger::State::Delivered)) {
        cancel(seq);
        return;
    }
    HostBridge::post([] { SandboxStore::instance().deliverPending(); });
}

void SandboxStore::decline(int seq) {
    const PurchaseLedger::Entry* entry = ledger_.openEntry();
    if (entry && entry->seq == seq && entry->state == PurchaseLedger::State::Pending) cancel(seq);
}

void SandboxStore::cancel(int seq) {
    ledger_.setState(seq, PurchaseLedger::State::Cancelled);
    HostBridge::post([] { HostBridge::onCancel(); });
}

void SandboxStore::deliverPending() {
    const PurchaseLedger::Entry* entry = ledger_.openEntry();
    if (!entry || entry->state != PurchaseLedger::State::Delivered) return;
    int seq = entry->seq;
    std::string product = entry->product;
    int credited = HostKeys::purchaseCredited.get();
    // A mark that already covers this entry means an earlier pass credited it but did not close
    // it, so only the flush and the closing remain.
    if (credited < seq) {
        // The entry stays delivered, and the next accepted setDelegate() posts another attempt.
        if (!AppPlatform::purchaseDelegate()) return;
        // The mark rides along with the delegate's own flush of the credit, so after a crash the
        // settings file tells whether this purchase was credited.
        HostKeys::purchaseCredited.set(seq);
        if (!HostBridge::onSuccess(product)) {
            HostKeys::purchaseCredited.set(credited);
            return;
        }
    }
    // The credit must be saved before the entry is closed; the other way round, a crash in between
    // would lose a paid purchase. On failure the entry stays delivered for a later call.
    if (!settings::flush()) return;
    if (!ledger_.setState(seq, PurchaseLedger::State::Consumed)) return;
    // Fetched again, because the delegate's node may have been removed during onSuccess().
    if (InappPurchaseDelegate* delegate = AppPlatform::purchaseDelegate()) delegate->onPurchaseComplete();
}
