/*
 * Follows the coins through successive readings of the counter bar and compares the result with
 * what the game stored. Each reading is booked as a difference from the last one and then becomes
 * the new balance.
 */
#include "tests/soak/CoinLedger.h"

#include <cstdlib>
#include <sstream>

namespace {

// A fall from 10 to 7 arrives as -3 and raises charged by 3, so both totals only grow.
void book(long change, long& credited, long& charged) {
    if (change > 0) credited += change;
    if (change < 0) charged -= change;
}

void compare(const char* what, long stored, long ledger, const Coins* shown, long onBar,
             std::vector<std::string>& found) {
    if (stored < 0) found.push_back(std::string(what) + " are negative (" + std::to_string(stored) + ")");
    // A bar that disagrees with the store is reported alone. The ledger is compared only when the
    // bar agrees or is absent: 12 stored and 10 seen gives "changed by 2".
    if (shown && onBar != stored)
        found.push_back(std::string("the counter bar shows ") + std::to_string(onBar) + " " + what + " but " +
                        std::to_string(stored) + " are stored");
    else if (stored != ledger)
        found.push_back(std::string(what) + " changed by " + std::to_string(stored - ledger) +
                        " with no counter bar showing it (" + std::to_string(ledger) + " seen, " +
                        std::to_string(stored) + " stored)");
}

}  // namespace

void CoinLedger::saw(const Coins& shown) {
    // Both differences need the old balance, so it is replaced last.
    book(shown.feathers - balance_.feathers, credited_.feathers, charged_.feathers);
    book(shown.eggs - balance_.eggs, credited_.eggs, charged_.eggs);
    balance_ = shown;
}

std::vector<std::string> CoinLedger::check(const Coins& stored, const Coins* shown) const {
    std::vector<std::string> found;
    compare("feathers", stored.feathers, balance_.feathers, shown, shown ? shown->feathers : 0, found);
    compare("eggs", stored.eggs, balance_.eggs, shown, shown ? shown->eggs : 0, found);
    return found;
}

std::string CoinLedger::text(const Coins& coins) {
    return std::to_string(coins.feathers) + " " + std::to_string(coins.eggs);
}

Coins CoinLedger::parse(const std::string& text) {
    std::stringstream in(text);
    Coins coins;
    in >> coins.feathers >> coins.eggs;
    return coins;
}
