/*
 * Keeps the purchase list in memory and writes the whole list to disk on each change. When a write
 * fails the change is undone in memory, so the list does not run ahead of the file. load() has to
 * succeed before begin() accepts a purchase, as nothing else sets usable_.
 */
#include "game/host/PurchaseLedger.h"

#include <cerrno>
#include <nlohmann/json.hpp>

#include "engine/svc/Json.h"
#include "engine/svc/Log.h"
#include "engine/svc/RawFile.h"

namespace {

// Indexed by the numeric value of State, so the order must follow the enum. The texts are also the
// file format: after a renaming, load() would reject ledgers that hold the old word.
constexpr const char* kStateNames[] = {"pending", "delivered", "consumed", "cancelled"};

const char* stateName(PurchaseLedger::State state) {
    return kStateNames[static_cast<int>(state)];
}

std::optional<PurchaseLedger::State> stateFromName(const std::string& name) {
    for (int i = 0; i < 4; ++i) {
        if (name == kStateNames[i]) return static_cast<PurchaseLedger::State>(i);
    }
    return std::nullopt;
}

}  // namespace

PurchaseLedger::PurchaseLedger(std::string path) : path_(std::move(path)) {}

bool PurchaseLedger::load() {
    entries_.clear();
    usable_ = false;
    auto text = engine::readRawFile(path_);
    if (!text) {
        // Only a missing file means an empty ledger; any other error may hide existing purchases.
        // errno is tested first, before another call can change it.
        if (errno != ENOENT) {
            engine::logWarning("purchase ledger %s unreadable", path_.c_str());
            return false;
        }
        usable_ = true;
        return true;
    }
    auto doc = engine::parseJson(*text);
    if (!doc || !doc->is_array()) {
        engine::logWarning("purchase ledger %s is damaged; purchases are off", path_.c_str());
        return false;
    }
    for (const auto& item : *doc) {
        if (!item.is_object() || !item.contains("seq") || !item["seq"].is_number_integer() ||
            !item.contains("product") || !item["product"].is_string() || !item.contains("state") ||
            !item["state"].is_string()) {
            engine::logWarning("purchase ledger %s has a bad entry; purchases are off", path_.c_str());
            // With the list empty, setState() finds no entry and so never reaches save(), which
            // keeps the rejected file as it is on disk.
            entries_.clear();
            return false;
        }
        auto state = stateFromName(item["state"].get<std::string>());
        if (!state) {
            engine::logWarning("purchase ledger %s has a bad state; purchases are off", path_.c_str());
            entries_.clear();
            return false;
        }
        entries_.push_back({item["seq"].get<int>(), item["product"].get<std::string>(), *state});
    }
    usable_ = true;
    return true;
}

// The result points into entries_, so a later begin() or load() can leave it dangling.
const PurchaseLedger::Entry* PurchaseLedger::openEntry() const {
    for (const auto& e : entries_) {
        if (e.state == State::Pending || e.state == State::Delivered) return &e;
    }
    return nullptr;
}

std::optional<int> PurchaseLedger::begin(const std::string& product) {
    if (!usable_ || openEntry()) return std::nullopt;
    // Numbers rise by one from the last entry, cancelled ones included: after 1, 2 and 3 comes 4.
    // They must keep rising, because SandboxStore compares them with the number of the last
    // credited purchase.
    int seq = entries_.empty() ? 1 : entries_.back().seq + 1;
    entries_.push_back({seq, product, State::Pending});
    if (!save()) {
        // Left in the list, the unsaved entry would count as open and block every later purchase.
        entries_.pop_back();
        return std::nullopt;
    }
    return seq;
}

bool PurchaseLedger::setState(int seq, State state) {
    for (auto& e : entries_) {
        if (e.seq != seq) continue;
        State old = e.state;
        e.state = state;
        if (save()) return true;
        e.state = old;
        return false;
    }
    return false;
}

bool PurchaseLedger::save() const {
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& e : entries_) {
        doc.push_back({{"seq", e.seq}, {"product", e.product}, {"state", stateName(e.state)}});
    }
    return engine::writeFileAtomically(
        path_, doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}
