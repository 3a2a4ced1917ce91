/*
 * Carries a paid turn through to items or feathers in the player's hands. A prize passes through
 * the owed table: drawTurn writes it there, and grant pays it out and deletes its row. settle runs
 * the same two steps for whatever an interrupted run left behind. The paid turn and the mark of
 * credited feathers live in the settings, outside the database, so the order of writes to the two
 * stores matters.
 */
#include "game/gacha/GachaPrizes.h"

#include <algorithm>

#include "engine/svc/Log.h"
#include "game/data/Database.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/gacha/GachaDraws.h"
#include "game/ui/CounterBar.h"
#include "game/ui/OverlayOpener.h"

namespace GachaPrizes {

namespace {

constexpr float kFeatherRoll = 0.2f;

// item_data's type of a prize category; 0 for feathers.
int itemType(const std::string& category) {
    if (category == "trap") return 1;
    if (category == "food") return 2;
    if (category == "item") return 3;
    return 0;
}

}  // namespace

std::vector<GachaOwed::Prize> drawTurn(int turn, int level, bool bonus, const std::vector<DrawnEgg>& eggs,
                                       const std::function<void()>& alsoStore) {
    GachaOwed::ensureTables();
    std::vector<GachaOwed::Prize> drawn;
    bool stored = Database::instance().transaction([&] {
        // The list lives outside the callback, so it is emptied here to keep a repeated run from
        // doubling the prizes.
        drawn.clear();
        for (const DrawnEgg& egg : eggs) {
            Util::updateGachaIsAlive(egg.no);
            GachaOwed::Prize prize = GachaDraws::drawPrize(level, egg.kind).value_or(GachaOwed::Prize{});
            prize.turn = turn;
            prize.egg = egg.no;
            prize.bonus = bonus;
            if (prize.no != 0) GachaOwed::add(prize);
            drawn.push_back(prize);
        }
        GachaOwed::markDrawn(turn);
        if (alsoStore) alsoStore();
        return true;
    });
    if (!stored) {
        engine::logWarning("gacha: the draw of turn %d could not be stored; it is drawn at the next opening",
                           turn);
        return {};
    }
    // The stored rows carry their ids, which the grants need.
    std::vector<GachaOwed::Prize> owed = GachaOwed::all();
    for (GachaOwed::Prize& prize : drawn) {
        if (prize.no == 0) continue;
        auto row = std::find_if(owed.begin(), owed.end(), [&](const GachaOwed::Prize& o) {
            return o.turn == turn && o.egg == prize.egg;
        });
        // A prize with no matching row keeps id 0, and grant then does nothing for it.
        if (row != owed.end()) prize.id = row->id;
    }
    return drawn;
}

void grant(const GachaOwed::Prize& prize, OverlayOpener* opener) {
    if (prize.id == 0) return;
    if (int type = itemType(prize.category)) {
        Database::instance().transaction([&] {
            for (int i = 0; i < prize.sum; ++i) Util::regItemData(type, prize.categoryNo);
            GachaOwed::remove(prize.id);
            return true;
        });
        return;
    }
    // The balance is a setting, so no database transaction covers both it and the owed row. The
    // mark is raised before the balance is stored; if the run ends before the row is removed,
    // settle finds an id at or below the mark and drops the row without paying again.
    settings::gachaFeathersCredited.set(std::max(settings::gachaFeathersCredited.get(), prize.id));
    int feathers = settings::silverCoin.get() + prize.sum;
    if (opener) {
        opener->pointChange(feathers, settings::goldCoin.get(), true, kFeatherRoll);
    } else {
        CounterBar::storeBalances(feathers, settings::goldCoin.get());
    }
    GachaOwed::remove(prize.id);
}

void settle(OverlayOpener* opener) {
    if (!Database::instance().tableExists("gacha_data")) return;
    GachaOwed::ensureTables();
    int turn = settings::gachaTurnPaid.get();
    if (turn > 0 && !GachaOwed::isDrawn(turn)) {
        std::vector<DrawnEgg> eggs;
        for (const IntRow& row : Util::getGachaData()) {
            // The settings hold how many eggs were paid for, not which ones fell, so the first
            // rows are used up to that number.
            if (static_cast<int>(eggs.size()) >= settings::gachaTurnDraws.get()) break;
            eggs.push_back({row[0], row[1]});
        }
        engine::logWarning("gacha: paid turn %d was never drawn; %zu prizes are drawn now", turn,
                           eggs.size());
        drawTurn(turn, GachaDraws::clampLevel(settings::gacha_level.get()), settings::gachaTurnBonus.get(),
                 eggs);
    }
    // Read after the draw above, so prizes drawn just now are granted in the same pass.
    for (const GachaOwed::Prize& prize : GachaOwed::all()) {
        if (itemType(prize.category) == 0 && prize.id <= settings::gachaFeathersCredited.get()) {
            engine::logWarning("gacha: owed prize %d was credited already; forgotten", prize.id);
            GachaOwed::remove(prize.id);
            continue;
        }
        engine::log("gacha: owed prize %d (%s x%d) granted", prize.id, prize.name.c_str(), prize.sum);
        grant(prize, opener);
    }
}

}  // namespace GachaPrizes
