#pragma once

#include <optional>
#include <string>
#include <vector>

// The desktop store's record of every purchase, kept in one file of the data folder and rewritten
// atomically on each change. A purchase moves pending -> delivered -> consumed (or pending ->
// cancelled); at most one purchase is open (pending or delivered) at a time.
class PurchaseLedger {
public:
    enum class State { Pending, Delivered, Consumed, Cancelled };
    struct Entry {
        int seq = 0;
        std::string product;
        State state = State::Pending;
    };

    explicit PurchaseLedger(std::string path);

    // A missing file is an empty ledger. A file that cannot be read leaves the ledger unusable (false,
    // one log line) and untouched on disk, so no record of a paid purchase is ever overwritten.
    bool load();

    const std::vector<Entry>& entries() const { return entries_; }
    // The pending or delivered entry, if any.
    const Entry* openEntry() const;

    // Appends a pending entry; nullopt when the ledger is unusable, an entry is open or the write failed.
    std::optional<int> begin(const std::string& product);
    // Moves an entry on and saves; false when there is no such entry or the write failed.
    bool setState(int seq, State state);

private:
    bool save() const;

    std::string path_;
    std::vector<Entry> entries_;
    bool usable_ = false;
};
