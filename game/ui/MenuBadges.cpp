/*
 * Works out two counts and draws them as badges on the screen node. refresh() clears the badges of
 * all buttons and then calls setBadge(), which draws only counts above 0. setBadge() alone leaves
 * an old badge standing when its count has dropped to 0, so refresh() is the call to use after a
 * change. The count last drawn is kept in a setting, which decides whether a badge bounces.
 */
#include "game/ui/MenuBadges.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Actions.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/ui/FrameSprite.h"

namespace {

constexpr int kKindNumberColumn = 11;
constexpr float kBounceStep = 0.2f;

}  // namespace

int MenuBadges::newBookKinds() {
    IntRow caught = Util::getBirdAllSuccessType(0, 0);
    int count = 0;
    for (const TextRow& kind : Util::getAboutAllData()) {
        // A row needs at least 12 columns for column 11 to exist; shorter ones are skipped, not
        // read past their end.
        if (kind.size() <= kKindNumberColumn) continue;
        int no = std::atoi(kind[kKindNumberColumn].c_str());
        bool isCaught = std::find(caught.begin(), caught.end(), no) != caught.end();
        if (isCaught && !settings::vergin_(no).get()) ++count;
    }
    return count;
}

int MenuBadges::gachaCount() {
    // The day's check is called before the catch total is tested, because it also counts the login
    // day. Returning early for a player without a catch would skip that. A true check and a
    // machine never opened give 2.
    int count = (Util::checkGachaStaus() ? 1 : 0) + (settings::isFirstGachaView.get() ? 0 : 1);
    return Util::retSuccessSum(0) > 0 ? count : 0;
}

void MenuBadges::setBadge(engine::Node& screen, bool tallScreen) {
    int book = newBookKinds();
    int gacha = gachaCount();
    if (book > 0) setBadgeLabel(screen, kBookIndex, book, tallScreen);
    if (gacha > 0) setBadgeLabel(screen, kGachaIndex, gacha, tallScreen);
}

void MenuBadges::setBadgeLabel(engine::Node& screen, int index, int count, bool tallScreen) {
    // A badge drawn again replaces the one shown, never stacks on it.
    delBadgeLabel(screen, index);
    auto* badge = frameSprite("badge.png");
    // Index 2 lands at x 175, index 3 at x 235.
    badge->setPosition(index * 60 + 55, tallScreen ? 110 : 60);
    screen.addChild(badge, kZ, kTagBase + index);
    engine::Size size = badge->getContentSize();
    auto* label = engine::Label::createWithSystemFont(std::to_string(count), "Helvetica", 12);
    label->setTextColor(engine::Color4B::WHITE);
    // Counts of two or more digits sit half a point further left.
    label->setPosition(size.width / 2 - (count >= 10 ? 0.5f : 0.0f), size.height / 2);
    badge->addChild(label);
    IntSetting shown = settings::badge_sum(index);
    // setBadge() never passes a 0, so the stored count stays at the last one drawn: 3, then 0,
    // then 3 again does not bounce.
    if (shown.get() != count) {
        badge->runAction(engine::Sequence::create(engine::ScaleTo::create(kBounceStep, 1.2f),
                                                  engine::ScaleTo::create(kBounceStep, 0.9f),
                                                  engine::ScaleTo::create(kBounceStep, 1.0f)));
    }
    shown.store(count);
}

void MenuBadges::delBadgeLabel(engine::Node& screen, int index) {
    screen.removeChildByTag(kTagBase + index);
}

void MenuBadges::refresh(engine::Node& screen, bool tallScreen) {
    // Goes over all five buttons, since setBadgeLabel() can be called for any index, not just the
    // two setBadge() uses.
    for (int i = 0; i < kButtons; ++i) delBadgeLabel(screen, i);
    setBadge(screen, tallScreen);
}
