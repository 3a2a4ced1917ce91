// The trap on the field: its parts, catch zones and hints, the gestures that spring it, the birds it
// holds and those that flee, and the help trap lent after failures.
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapBodies.h"
#include "game/stage/TrapCapture.h"
#include "game/stage/TrapRelease.h"
#include "game/stage/TrapRig.h"
#include "game/stage/TrapTags.h"
#include "game/stage/TrapTraits.h"

namespace {

// A zero-based column, so a row needs at least 18 cells to name a help trap.
constexpr int kHelpTrapColumn = 17;
constexpr float kHelpStartleBelow = 250;

}  // namespace

// Creates the bodies at the first call that finds a physics world. Before that it returns null, so
// callers must test the result.
TrapBodies* GameLayer::trapBodies() {
    if (!trapBodies_ && world_) trapBodies_ = std::make_unique<TrapBodies>(*world_);
    return trapBodies_.get();
}

// Creates the rig, the capture and the release together on first use. The release is given
// references to the other two, so it has to come last. Once trapRig_ is set the other two are set
// as well, and trapCapture() and trapRelease() rely on that when they dereference.
TrapRig& GameLayer::trapRig() {
    if (!trapRig_) {
        trapRig_ = std::make_unique<TrapRig>(*this);
        trapCapture_ = std::make_unique<TrapCapture>(*this);
        trapRelease_ = std::make_unique<TrapRelease>(*this, *trapRig_, *trapCapture_);
    }
    return *trapRig_;
}

TrapCapture& GameLayer::trapCapture() {
    trapRig();
    return *trapCapture_;
}

TrapRelease& GameLayer::trapRelease() {
    trapRig();
    return *trapRelease_;
}

// The const queries don't create the rig; without one they answer 0.
int GameLayer::builtTrapType() const {
    return trapRig_ ? trapRig_->type() : 0;
}

int GameLayer::trapHandovers() const {
    return trapRig_ ? trapRig_->handovers() : 0;
}

int GameLayer::trapHandoverMs() const {
    return trapRig_ ? trapRig_->lastHandoverMs() : 0;
}

void GameLayer::initTrapSet() {
    trapRig().build();
}

// Clears the stage's entries after the trap has been used. A trap that is used up loses its item
// units, found by area and stage in cells 3 and 4; other traps keep their units and only have
// their trap data updated.
void GameLayer::delTraps() {
    Util::updateStageData(area_, stage_, 0, 1);
    Util::updateStageData(area_, stage_, 0, 2);
    if (trap_traits::usedUp(trapNo_)) {
        for (const IntRow& unit : Util::getItemData(1))
            if (unit.size() > 4 && unit[3] == area_ && unit[4] == stage_) Util::deleteItemData(unit[0]);
    } else {
        Util::updateTrapData(area_, stage_, 1);
    }
    Util::deleteFoodData(area_, stage_, 2);
}

// Lends the trap named in the stage table after every third failure: at 3, 6 and 9, but not at 4
// or 0. Nothing is built yet; the trap is only noted and a page shown, and helpTrapSet builds it.
void GameLayer::doHelpCheck() {
    int helpTrap = 0;
    for (const TextRow& row : Util::getStageAbout(area_))
        if (row.size() > kHelpTrapColumn && Util::toInt(row[1]) == stage_)
            helpTrap = Util::toInt(row[kHelpTrapColumn]);
    if (helpTrap == 0) return;
    int failures = settings::fail_(area_, stage_).get();
    if (failures < 3 || failures % 3 != 0) return;
    foodNo_ = 0;
    trapNo_ = helpTrap;
    Util::updateStageData(area_, stage_, helpTrap, 1);
    // Set before the page opens, because helpTrapSet does nothing without it.
    helpTrapPending_ = true;
    showTutorialPage(helpTrap >= 13 && helpTrap <= 16 ? 33 : 32);
}

void GameLayer::helpTrapSet() {
    // The lent-trap notice and the seesaw's first-use page share one view: only the first OK arms.
    if (!helpTrapPending_) return;
    // Cleared before the trap is built, so a repeated call stops at the test above.
    helpTrapPending_ = false;
    initTrapSet();
    trapRearmed();
    birdWarnaway(static_cast<int>(kHelpStartleBelow));
}

// The eight doTrap methods differ only in the number they hand to spring.
void GameLayer::doTrap_1() {
    trapRelease().spring(1);
}
void GameLayer::doTrap_2() {
    trapRelease().spring(2);
}
void GameLayer::doTrap_3() {
    trapRelease().spring(3);
}
void GameLayer::doTrap_4() {
    trapRelease().spring(4);
}
void GameLayer::doTrap_5() {
    trapRelease().spring(5);
}
void GameLayer::doTrap_6() {
    trapRelease().spring(6);
}
void GameLayer::doTrap_7() {
    trapRelease().spring(7);
}
void GameLayer::doTrap_8() {
    trapRelease().spring(8);
}

void GameLayer::slideTrap(int buttonTag) {
    // Any tag other than the left button slides to the right.
    trapRig().startSlide(buttonTag == trap_tag::kSlideLeft ? -1 : 1);
}

void GameLayer::stopTrapSlide() {
    trapRig().stopSlide();
}

void GameLayer::getBirds() {
    trapCapture().capture();
}

void GameLayer::escapeBirds(int wave) {
    trapCapture().escapeBirds(wave);
}

void GameLayer::escapeBirds2(int) {
    trapCapture().escapeBirds2();
}

void GameLayer::escapleBird_1(int tag) {
    trapCapture().escapleBird_1(tag);
}

void GameLayer::awakeBirds() {
    trapCapture().awakeBirds();
}

void GameLayer::birdHeadKuru2(int tag) {
    trapCapture().birdHeadKuru2(tag);
}
