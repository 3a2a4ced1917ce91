/*
 * Plays the game through a test driver by tapping nodes named by tag paths and letting game time
 * run between taps. A round goes from the map to a stage, lays food and a trap, waits for eating
 * birds, springs the trap and reads the result panel, then returns to the map or lays the same
 * setting again. Each step expects the screen the step before left open and returns false when a
 * tap finds nothing. Between steps readPages clears whatever pages and popups have opened. Rewards
 * and prices read off the screens go into the ledger, which balancesHold compares with the stored
 * coins and the labels.
 */
#include "AreaPlayer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "PlayGestures.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapTags.h"
#include "game/stage/TrapTraits.h"

namespace {

using engine::testing::NodeInfo;

constexpr const char* kPageButton = "2001/2000/3400/3401";
// Popups that only say OK (or are answered no), and whether their "×N" line grants eggs.
struct OkPopup {
    // Where the search for the "×N" line starts when the popup grants eggs.
    const char* root;
    const char* button;
    bool grantsEggs;
    // The first one seen is kept as a picture under this name ("": none).
    const char* shot;
};
// Tried from the top; the first one whose button is shown and takes the tap ends the round, and
// the next round starts over with the tutorial page.
constexpr OkPopup kOkPopups[] = {
    {"1650", "1650/**/3400/3401", true, "level-up"},     // level-up, stage and map
    {"1999", "1999/**/3500/3501", true, "medal"},        // medal (map)
    {"1700", "1700/**/3400/3401", false, "area-popup"},  // area complete and the new area (map)
    {"1290", "1290/*/3400/3401", false, "clear-popup"},  // clear stamp (stage)
    {"1995", "1995/2100/480/2100", false, ""},           // the share invitation: no (map)
    {"994", "994/480/2100", false, ""},                  // the review invitation: no (map)
    {"1390", "1390/**/1/2", false, "rewind-offer"},      // the rewind hourglass: no, settle (stage)
};

// The "×N" a reward popup shows; 0 without one.
int shownReward(const engine::Node* node) {
    // Depth first, stopping at the first amount that is not 0. The sign takes more than one byte
    // in UTF-8, so its string length is skipped: "×3" gives 3.
    NodeInfo info = NodeInfo::of(node);
    if (info.text && info.text->rfind("×", 0) == 0)
        return std::atoi(info.text->c_str() + std::string("×").size());
    for (const engine::Node* child : node->getChildren())
        if (int n = shownReward(child)) return n;
    return 0;
}

// Tells a bare price from other labels: "300" passes, while "300pt" and an empty text do not.
bool digitsOnly(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Gives, for example, "GameLayer: 1290[2100 ]"; nodes with negative tags are left out.
std::string AreaPlayer::screen() const {
    // The tags of the main layer's children and of their children: enough to tell what is open.
    std::string out = d_.mainLayerType() + ":";
    auto* scene = d_.runningScene();
    engine::Node* layer = scene ? scene->getMainLayer() : nullptr;
    if (!layer) return out;
    for (engine::Node* child : layer->getChildren()) {
        if (child->getTag() < 0) continue;
        out += " " + std::to_string(child->getTag()) + "[";
        for (engine::Node* grand : child->getChildren())
            if (grand->getTag() >= 0) out += std::to_string(grand->getTag()) + " ";
        out += "]";
    }
    return out;
}

void AreaPlayer::problem(const std::string& what) {
    problems_.push_back(what);
    if (onProblem) onProblem(what);
}

// Null on any other layer, so callers also use it to test whether a stage is running.
GameLayer* AreaPlayer::stage() const {
    auto* scene = d_.runningScene();
    return scene ? dynamic_cast<GameLayer*>(scene->getMainLayer()) : nullptr;
}

// Time runs only after a tap that landed, so trying a path that is not there costs no game time.
bool AreaPlayer::tapAndWait(const std::string& path, double seconds) {
    if (!d_.tapNode(path)) return false;
    d_.advance(seconds);
    return true;
}

// Each round makes one tap, and a round that finds nothing to tap ends the loop. The guard stops
// at 40 rounds, so a popup that never closes cannot hang the test.
int AreaPlayer::readPages() {
    int taps = 0;
    for (int guard = 0; guard < 40; ++guard) {
        if (tapAndWait(kPageButton, 0.6)) {
            ++taps;
            continue;
        }
        bool tapped = false;
        for (const OkPopup& popup : kOkPopups) {
            engine::Node* button = d_.find(popup.button);
            // A button can be in the tree without being shown; only a shown one is answered.
            if (!button || !NodeInfo::of(button).shown) continue;
            // insert reports true only for a new name, so each popup is pictured once, and before
            // the tap that answers it.
            if (*popup.shot && shotsTaken_.insert(popup.shot).second) {
                d_.advance(1);
                shot(popup.shot);
            }
            // The amount is read before the tap, while the popup is still there to read.
            if (popup.grantsEggs)
                if (engine::Node* root = d_.find(popup.root)) ledger.eggs += shownReward(root);
            tapped = tapAndWait(popup.button, 0.6);
            if (tapped) break;
        }
        if (!tapped) break;
        ++taps;
    }
    return taps;
}

void AreaPlayer::play(double seconds) {
    for (double t = 0; t < seconds; t += 0.5) {
        d_.advance(0.5);
        readPages();
    }
}

// Stage 3 gives "10000/803/3".
std::string AreaPlayer::stageIcon(int stageNo) {
    return "10000/" + std::to_string(800 + stageNo) + "/" + std::to_string(stageNo);
}

bool AreaPlayer::openStagePopup(int stageNo) {
    // A popup the map opens late (an invitation after a clear) may take the first tap.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Answering popups for a second first clears the way for the tap; the popup counts as open
        // once node 995 exists.
        if (!onMap()) return false;
        play(1);
        if (tapAndWait(stageIcon(stageNo), 1.2) && d_.find("995")) return true;
    }
    return false;
}

bool AreaPlayer::enterStage(int stageNo) {
    if (!openStagePopup(stageNo)) return false;
    readPages();
    if (!tapAndWait("995/2100/3500/3501", 2)) return false;
    // The layer change takes time, so this waits up to 5 s for the stage and then reads the pages
    // it opens with.
    d_.advanceUntil([&] { return onStage(); }, 5);
    readPages();
    return onStage();
}

bool AreaPlayer::openGate(int stageNo) {
    if (!openStagePopup(stageNo)) return false;
    readPages();
    // Met terms stamp the gate open by themselves; otherwise the feathers pay.
    d_.advance(1.5);
    // A gate whose terms are met turns its menus off before it stamps itself open.
    auto pay = d_.info("995/2100/3500/3501");
    // Both the button and its menu must be enabled to pay. Otherwise nothing is tapped or charged,
    // and the code below just waits for the popup to close.
    auto payMenu = d_.info("995/2100/3500");
    if (pay && pay->enabled.value_or(false) && payMenu && payMenu->enabled.value_or(false)) {
        int price = 0;
        // atoi stops at the first character that is not a digit, so the text below gives 300.
        for (engine::Node* node : d_.findAll("995/2100/3500/3501/*")) {
            NodeInfo info = NodeInfo::of(node);
            // "300 使って開ける"
            if (info.text && !info.text->empty() && std::isdigit(static_cast<unsigned char>((*info.text)[0])))
                price = std::atoi(info.text->c_str());
        }
        if (price == 0) problem("the gate's popup shows no price");
        // The ledger is charged only when the tap landed.
        if (tapAndWait("995/2100/3500/3501", 0.6)) ledger.feathers -= price;
    }
    // Paid or stamped, the gate counts as open when its popup has gone; the result is checked
    // again after 4 s of play.
    d_.advanceUntil([&] { return !d_.find("995"); }, 10);
    play(4);
    return !d_.find("995");
}

// The return value says whether a purchase is being asked for at all; price is left untouched when
// it is false.
bool AreaPlayer::priceOfPurchase(int& price) const {
    for (engine::Node* node : d_.findAll("998/994/2100/*")) {
        NodeInfo info = NodeInfo::of(node);
        if (info.text && digitsOnly(*info.text)) {
            price = std::atoi(info.text->c_str());
            return true;
        }
    }
    return false;
}

bool AreaPlayer::pickEntry(int number) {
    // Entries of the first page are 1601/1501 …; later ones on later pages.
    std::string entry = "998/10000/" + std::to_string(1600 + number) + "/" + std::to_string(1500 + number);
    // The first tap either picks the entry or brings up the purchase. Entry 2 is
    // "998/10000/1602/1502", and its purchase button ends in 1502 as well.
    if (!tapAndWait(entry, 0.2)) return false;
    int price = 0;
    if (priceOfPurchase(price)) {
        if (!tapAndWait("998/994/2100/480/" + std::to_string(1500 + number), 0.6)) return false;
        ledger.feathers -= price;
        readPages();
        // A bought unit is in stock now: the entry picks it.
        if (!tapAndWait(entry, 0.2)) return false;
    }
    readPages();
    return true;
}

// The order matters: the food is picked on the list that opens first, then 602 switches lists for
// the trap, then come decide and confirm. Success needs the selection screen closed and a trap on
// the stage.
bool AreaPlayer::layFoodAndTrap(int food, int trapPosition) {
    if (!tapAndWait("801/906", 0.6) || !d_.find("998")) return false;
    readPages();
    if (!pickEntry(food)) return false;
    if (!tapAndWait("998/10000/600/602", 0.2)) return false;
    readPages();
    if (!pickEntry(trapPosition)) return false;
    if (!tapAndWait("998/10000/3500/3501", 0.6)) return false;
    if (!tapAndWait("998/994/2100/480/701", 0.6)) return false;
    readPages();
    return !d_.find("998") && stage() && stage()->trapNo() > 0;
}

bool AreaPlayer::waitForEaters(const std::function<bool(const std::vector<int>& kinds)>& ready,
                               double seconds) {
    // The condition is checked again as time runs, so a false here means "not yet"; only the
    // timeout makes the whole wait fail.
    return d_.advanceUntil(
        [&] {
            GameLayer* s = stage();
            if (!s || s->isTrapSprung()) return false;
            // Birds busy eating stay put while the trap falls; one that walks or looks up may step out.
            std::vector<int> kinds;
            // bird() counts from 1, not 0.
            for (size_t i = 1; i <= s->birdList().size(); ++i) {
                Birds* b = s->bird(static_cast<int>(i));
                // Empty places, flying birds and birds outside the zone are passed over; a single
                // bird in the zone that is not eating holds everything back.
                if (!b || b->flying || !insideZone(b)) continue;
                if (!b->eating) return false;
                kinds.push_back(b->kind);
            }
            // ready is never asked about an empty list.
            return !kinds.empty() && ready(kinds);
        },
        seconds);
}

// Needs a running stage, since stage() is used without a null check; waitForEaters makes sure of
// it first.
bool AreaPlayer::insideZone(const Birds* bird) const {
    // The zone picture the player sees around the food, the big one for big birds.
    engine::Node* field = stage()->field();
    const engine::Node* zone =
        field->getChildByTag(Birds::isBig(bird->kind) ? trap_tag::kBigZone : trap_tag::kZone);
    if (!zone) return false;
    engine::Rect area = NodeInfo::of(zone).boundingBox;
    engine::Rect body = NodeInfo::of(bird).boundingBox;
    // The whole body must lie inside, not just its centre. Touching the bottom edge still counts
    // as inside, touching another edge does not.
    return body.getMinX() > area.getMinX() && body.getMaxX() < area.getMaxX() &&
           body.getMinY() >= area.getMinY() && body.getMaxY() < area.getMaxY();
}

// -1 means no node or no text; a text that does not start with a number gives 0.
int AreaPlayer::labelNumber(const std::string& path) const {
    auto info = d_.info(path);
    return info && info->text ? std::atoi(info->text->c_str()) : -1;
}

bool AreaPlayer::pullAndSettle(Catch& result) {
    GameLayer* s = stage();
    if (!s) return false;
    // Type 5 has no touch gesture, so this waits up to 30 s for the trap to spring by itself.
    if (trap_traits::gestureType(s->trapNo()) == 5)
        d_.advanceUntil([&] { return s->isTrapSprung(); }, 30);
    else
        play::springTrap(d_, s->trapNo());
    // The trap's own state decides, not what springTrap returned.
    if (!s->isTrapSprung()) return false;
    bool shown = d_.advanceUntil(
        [&] {
            readPages();
            // The medal and level-up popups must be gone as well, so that readPages has dealt with
            // them before the result is read.
            return d_.find("1290/2100/2050/1") && !d_.find("1999") && !d_.find("1650");
        },
        30);
    if (!shown) return false;
    if (shotsTaken_.insert("move-on").second) shot("move-on");
    result.caught = labelNumber("1290/2100/2201");
    result.feathers = labelNumber("1290/2100/2202");
    result.eggs = labelNumber("1290/2100/2203");
    ledger.feathers += result.feathers;
    ledger.eggs += result.eggs;
    return true;
}

bool AreaPlayer::backToMap() {
    if (!tapAndWait("1290/2100/2050/1", 0.6)) return false;
    d_.advanceUntil([&] { return onMap(); }, 5);
    // One more second lets popups that the map opens late appear before they are answered.
    d_.advance(1);
    readPages();
    return onMap();
}

bool AreaPlayer::stayWithSameTrap() {
    if (!tapAndWait("1290/2100/2050/2", 0.8)) return false;
    if (!tapAndWait("1290/2100/*/1", 0.6)) return false;
    // Another food than the first asks first, with its price when none is in stock.
    if (d_.find("1300")) {
        // Stays 0 when no label ends in "pt", so a unit from stock costs nothing; "150pt" gives
        // 150.
        int price = 0;
        for (engine::Node* node : d_.findAll("1300/*/*")) {
            NodeInfo info = NodeInfo::of(node);
            if (info.text && info.text->size() > 2 && info.text->substr(info.text->size() - 2) == "pt")
                price = std::atoi(info.text->c_str());
        }
        if (!tapAndWait("1300/*/*/2", 1.6)) return false;
        ledger.feathers -= price;
    }
    d_.advance(0.6);
    readPages();
    if (shotsTaken_.insert("same-trap").second) shot("same-trap");
    GameLayer* s = stage();
    // The new round is ready only with trap and food laid, the trap not yet sprung and the move-on
    // popup closed.
    return s && s->trapNo() > 0 && s->foodNo() > 0 && !s->isTrapSprung() && !d_.find("1290");
}

void AreaPlayer::passTime(double seconds) {
    d_.advanceClock(seconds);
    // Kept in hours: 5400 s adds 1.5.
    hoursPassed += seconds / 3600;
}

// Three sources must agree: the stored coins, the labels 11000 and 11001, and the ledger. Silver
// stands against feathers and gold against eggs; a missing label reads as -1 and shows up that way
// in the message.
bool AreaPlayer::balancesHold(const std::string& when) {
    d_.advance(1.5);
    bool ok = settings::silverCoin.get() == ledger.feathers && settings::goldCoin.get() == ledger.eggs &&
              labelNumber("11000") == ledger.feathers && labelNumber("11001") == ledger.eggs;
    if (!ok)
        problem(when + ": balances " + std::to_string(settings::silverCoin.get()) + "/" +
                std::to_string(settings::goldCoin.get()) + ", labels " +
                std::to_string(labelNumber("11000")) + "/" + std::to_string(labelNumber("11001")) +
                ", shown amounts add up to " + std::to_string(ledger.feathers) + "/" +
                std::to_string(ledger.eggs));
    return ok;
}

// A picture that cannot be saved is recorded as a problem but does not stop play.
void AreaPlayer::shot(const std::string& name) {
    if (shots_.empty()) return;
    std::filesystem::create_directories(shots_);
    if (!d_.screenshot(shots_ + name + ".png")) problem("no screenshot " + name);
}
