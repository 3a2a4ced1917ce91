/*
 * Stores drawn prizes in gacha_owed until they are removed, and the numbers of drawn turns in
 * gacha_turns. The two tables are independent here: add does not mark a turn and remove does not
 * unmark it, so a caller that draws a turn has to write both in one transaction.
 */
#include "game/data/GachaOwed.h"

#include "game/data/Query.h"

namespace GachaOwed {

void ensureTables() {
    // AUTOINCREMENT keeps the id of a removed prize from being given out again.
    // settings::gachaFeathersCredited holds a highest id, so a reused one would pass for already
    // credited.
    Query(
        "CREATE TABLE IF NOT EXISTS gacha_owed (id INTEGER PRIMARY KEY AUTOINCREMENT, turn INTEGER, egg "
        "INTEGER, "
        "bonus INTEGER, prize_no INTEGER, name TEXT, category TEXT, category_no INTEGER, prize_sum INTEGER, "
        "about TEXT)")
        .run();
    Query("CREATE TABLE IF NOT EXISTS gacha_turns (turn INTEGER PRIMARY KEY)").run();
}

void add(const Prize& prize) {
    Query(
        "INSERT INTO gacha_owed (turn, egg, bonus, prize_no, name, category, category_no, prize_sum, about) "
        "VALUES(?,?,?,?,?,?,?,?,?)")
        .bind(prize.turn)
        .bind(prize.egg)
        .bind(prize.bonus ? 1 : 0)
        .bind(prize.no)
        .bind(prize.name)
        .bind(prize.category)
        .bind(prize.categoryNo)
        .bind(prize.sum)
        .bind(prize.about)
        .run();
}

void markDrawn(int turn) {
    // The turn is the primary key, so marking it a second time changes nothing.
    Query("INSERT OR IGNORE INTO gacha_turns (turn) VALUES(?)").bind(turn).run();
}

bool isDrawn(int turn) {
    return Query("SELECT count(*) FROM gacha_turns WHERE turn=?").bind(turn).firstInt() > 0;
}

std::vector<Prize> all() {
    // The column order fixes the indexes read below; change both together.
    Query query(
        "SELECT id, turn, egg, bonus, prize_no, name, category, category_no, prize_sum, about FROM "
        "gacha_owed "
        "ORDER BY "
        "id");
    std::vector<Prize> prizes;
    while (query.next()) {
        Prize p;
        p.id = query.intAt(0);
        p.turn = query.intAt(1);
        p.egg = query.intAt(2);
        p.bonus = query.intAt(3) != 0;
        p.no = query.intAt(4);
        p.name = query.textAt(5);
        p.category = query.textAt(6);
        p.categoryNo = query.intAt(7);
        p.sum = query.intAt(8);
        p.about = query.textAt(9);
        prizes.push_back(std::move(p));
    }
    return prizes;
}

void remove(int id) {
    Query("DELETE FROM gacha_owed WHERE id=?").bind(id).run();
}

}  // namespace GachaOwed
