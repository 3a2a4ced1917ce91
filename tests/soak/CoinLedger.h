#pragma once

#include <string>
#include <vector>

struct Coins {
    long feathers = 0;
    long eggs = 0;
    bool operator==(const Coins& o) const { return feathers == o.feathers && eggs == o.eggs; }
    bool operator!=(const Coins& o) const { return !(*this == o); }
};

// Feathers and eggs as the robot saw them: every change the counter bar showed is a credit or a charge,
// and the balance is the opening plus the credits less the charges. What the game stored must always be
// that balance: a change the screen never showed, or a shown one the store does not hold, breaks it.
class CoinLedger {
public:
    explicit CoinLedger(Coins opening = {}) : balance_(opening) {}

    // A settled reading of the counter bar.
    void saw(const Coins& shown);
    // Each broken rule as a line; `stored` is what the game holds, `shown` the bar (null when none).
    std::vector<std::string> check(const Coins& stored, const Coins* shown) const;

    const Coins& balance() const { return balance_; }
    const Coins& credited() const { return credited_; }
    const Coins& charged() const { return charged_; }
    // "F E", as the robot reports its balance and the controller reads it back.
    static std::string text(const Coins& coins);
    static Coins parse(const std::string& text);

private:
    Coins balance_, credited_, charged_;
};
