// The overlays the menu bar and the head bars open: the book, the gacha, the owner panel and the shop.
#include "PlayGestures.h"
#include "engine/testing/Driver.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/EditBox.h"
#include "tests/soak/intents/Intents.h"

namespace {

// An entry's parent is tagged 100 plus the number the entry itself carries, so entry 7 is at
// 999/10000/107/7.
constexpr const char* kBookEntries = "999/10000/*/*";
constexpr int kBookEntryBase = 100;
// A prefix: turnGacha appends the play's number, 0, 1 or 2.
constexpr const char* kGachaChoice = "997/995/*/2200/";
constexpr const char* kOwnerPanel = "996/991";
// The sandbox store's confirmation of a purchase.
constexpr const char* kStoreBuy = "/9100/650/1";

}  // namespace

std::string Intents::readBook() {
    if (d_.find("999/999")) return tapAndWait("999/999/3400/3401", 0.8) ? "close a bird's page" : "";
    // The weights add up to 100. A pick of an entry that finds none, or whose tap fails, breaks
    // out of the switch and closes the book instead, so the step still does something.
    switch (weighted({50, 20, 30})) {
        case 0: {
            const std::vector<int> entries = numberedItems(kBookEntries, kBookEntryBase);
            if (entries.empty()) break;
            const int entry = entries[static_cast<size_t>(below(static_cast<int>(entries.size())))];
            const std::string path =
                "999/10000/" + std::to_string(kBookEntryBase + entry) + "/" + std::to_string(entry);
            if (!tapAndWait(path, 1)) break;
            did("book page read");
            return "read bird " + std::to_string(entry) + " in the book";
        }
        case 1:
            d_.swipe({250, 300}, {120, 300});
            d_.advance(0.8);
            return "turn the book's page";
        default:
            break;
    }
    return tapAndWait("999/3400/3401", 0.8) ? "close the book" : "";
}

std::string Intents::turnGacha() {
    if (!d_.find("997/995")) return tapAndWait("997/3400/3401", 0.8) ? "leave the gacha" : "";
    // The day's bonus play when it is there, else one draw, now and then five; or no play at all.
    int play = -1;
    // Play 1 costs one egg and play 2 costs five. While no head bar was up shownEggs_ is -1, which
    // is below either price, so no paid play is picked then.
    const int paid = weighted({80, 20}) == 0 ? 1 : 2;
    const int price = paid == 1 ? 1 : 5;
    if (enabledAt(kGachaChoice + std::string("0")))
        play = 0;
    else if (shownEggs_ >= price && enabledAt(kGachaChoice + std::to_string(paid)))
        play = paid;
    // One time in ten the robot leaves although a play could be had.
    if (play < 0 || below(100) < 10) {
        tapAndWait("997/3400/3401", 0.8);
        return "leave the gacha without a play";
    }
    if (!tapAndWait(kGachaChoice + std::to_string(play), 0.6)) return "";
    engine::Node* dial = d_.find("997/10000/501");
    if (!dial) return "choose gacha play " + std::to_string(play) + " (no dial)";
    play::moveOnDial(d_, engine::testing::NodeInfo::of(dial).worldPosition, play::dialTurn(40, -25));
    // Each prize popup's OK, as the eggs land one a second.
    int prizes = 0;
    // At most 40 rounds of half a second. A tap's own 0.6 seconds are not counted in `waited`, so
    // the loop can run longer than 20 seconds. It ends early after a round without a tap, once a
    // prize has been taken and no prize popup is left.
    for (double waited = 0; waited < 20; waited += 0.5) {
        d_.advance(0.5);
        bool tapped = false;
        for (engine::Node* ok : d_.findAll("1995/*/2100/*/2300/*")) {
            auto info = engine::testing::NodeInfo::of(ok);
            if (!info.shown || !info.enabled.value_or(false)) continue;
            const engine::Rect& box = info.worldBoundingBox;
            d_.tap({box.getMidX(), box.getMidY()});
            d_.advance(0.6);
            ++prizes;
            tapped = true;
            // One tap a round: the popup's nodes may be gone after it, so the rest of the list is
            // dropped and searched for afresh.
            break;
        }
        if (!tapped && prizes > 0 && !d_.find("1995")) break;
    }
    did("gacha turn");
    did("gacha prize", prizes);
    return "turn the gacha (play " + std::to_string(play) + ", " + std::to_string(prizes) + " prizes)";
}

std::string Intents::changeNickname() {
    if (!d_.find(kOwnerPanel)) {
        // When the tap that opens the panel fails, the step falls through to closing the options.
        if (below(100) < 80 && tapAndWait("996/2050/2062", 0.8)) return "open the owner panel";
        return tapAndWait("996/3400/3401", 0.8) ? "close the options" : "";
    }
    auto* box = dynamic_cast<engine::EditBox*>(d_.find(std::string(kOwnerPanel) + "/200"));
    if (!box || below(100) < 25) return tapAndWait("996/991/3400/3401", 0.8) ? "close the owner panel" : "";
    // Kept as a copy to compare with later, since the box itself may not outlive the rebuilt
    // panel. The change is counted when the new box shows another placeholder, while the returned
    // text names the attempt either way.
    const std::string before = box->getPlaceHolder();
    // The counter times seven plus 0 to 6 keeps the names of one session apart: the first ends in
    // 7 to 13, the second in 14 to 20.
    const std::string name = "とり" + std::to_string(++names_ * 7 + below(7));
    if (!tapAndWait(std::string(kOwnerPanel) + "/200", 0.2) || !d_.type(name)) return "";
    // The panel is built again with the name the server accepted.
    d_.advance(4);
    box = dynamic_cast<engine::EditBox*>(d_.find(std::string(kOwnerPanel) + "/200"));
    if (box && box->getPlaceHolder() != before) did("nickname change");
    return "change the nickname to " + name;
}

std::string Intents::buyInShop() {
    if (below(100) < 25) return tapAndWait("987/2100/3500/3501", 0.8) ? "close the shop" : "";
    std::vector<engine::Node*> products = d_.findAll("987/2100/50/*");
    if (products.empty()) return "";
    engine::Node* product = products[static_cast<size_t>(below(static_cast<int>(products.size())))];
    std::string picture;
    // The first face with a frame name stands for the product in the report. It is read before the
    // tap, while the product is sure to be there.
    for (engine::Node* face : d_.findAll("987/2100/50/" + std::to_string(product->getTag()) + "/*"))
        if (picture.empty()) picture = engine::testing::NodeInfo::of(face).frame.value_or("");
    const auto box = engine::testing::NodeInfo::of(product).worldBoundingBox;
    d_.tap({box.getMidX(), box.getMidY()});
    d_.frames(1);
    if (!tapAndWait(kStoreBuy, 0.6)) return "pick a product (no store dialog)";
    // Counted once the store's dialog has been answered; the two seconds after it give the
    // purchase time to go through.
    did("purchase");
    d_.advance(2);
    return "buy " + picture + " in the shop";
}
