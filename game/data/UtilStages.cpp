/*
 * Reads and writes stage_about, stage_data and event_data by area and stage number, binding values
 * in the order of the question marks. Results come back as text rows in the order of the selected
 * columns, so callers depend on column positions. The updates only change rows that exist:
 * regStageData has to insert the stage's row before updateStageData, updateStageRecord or
 * clearStage has any effect.
 */
#include <set>

#include "game/data/Query.h"
#include "game/data/Util.h"

TextRows Util::getStageAbout(int area_no) {
    // The format string has one letter for each of the selected columns, i for those declared
    // INTEGER and t for TEXT, so the column list and the letters must change together.
    return Query(
               "SELECT no, stage_no, appear_birds_kinds, appear_birds_sum, ng_trap, clear_terms1, "
               "clear_terms2, "
               "clear_terms3, clear_terms4, isLastStage, star_terms1_no, star_terms2_no, star_terms3_no, "
               "pos_x, "
               "pos_y, adjust_y, limitBird_no, help_trap_no FROM stage_about WHERE area_no=?")
        .bind(area_no)
        .textRows("iititttttiiiiiiiii");
}

void Util::regStageData(int area_no, int stage_no) {
    // getStageData takes area 0 to mean all areas, so no row is stored under it.
    if (area_no == 0) return;
    Query("INSERT INTO stage_data (area_no, stage_no) VALUES(?,?)").bind(area_no).bind(stage_no).run();
}

void Util::updateStageData(int area_no, int stage_no, int value, int kind) {
    // Kind 1 sets the trap and any other value sets the food. Both statements take value, area and
    // stage in the same order, which lets one bind chain serve either.
    const char* sql = kind == 1 ? "UPDATE stage_data SET trap_no=?, "
                                  "trap_set_date=datetime('now','localtime') WHERE area_no=? AND stage_no=?"
                                : "UPDATE stage_data SET food_no=?, "
                                  "food_set_date=datetime('now','localtime') WHERE area_no=? AND stage_no=?";
    Query(sql).bind(value).bind(area_no).bind(stage_no).run();
}

void Util::updateStageRecord(int area_no, int stage_no, int moneySum, int birdKinds, int birdSum) {
    Query("UPDATE stage_data SET moneySum=?, birdKinds=?, birdSum=? WHERE area_no=? AND stage_no=?")
        .bind(moneySum)
        .bind(birdKinds)
        .bind(birdSum)
        .bind(area_no)
        .bind(stage_no)
        .run();
}

void Util::clearStage(int area_no, int stage_no) {
    Query("UPDATE stage_data SET isClear=1 WHERE area_no=? AND stage_no=?")
        .bind(area_no)
        .bind(stage_no)
        .run();
}

TextRows Util::getStageData(int area_no) {
    Query query(area_no != 0
                    ? "SELECT no, stage_no, trap_no, food_no, trap_set_date, food_set_date, isClear, "
                      "moneySum, birdKinds, birdSum FROM stage_data  WHERE area_no=? ORDER BY stage_no"
                    : "SELECT no, stage_no, trap_no, food_no, trap_set_date, food_set_date, isClear, "
                      "moneySum, birdKinds, birdSum FROM stage_data ORDER BY stage_no");
    // The statement for area 0 has no placeholder, so there is nothing to bind.
    if (area_no != 0) query.bind(area_no);
    TextRows rows;
    // With area_no 0, stage 1 of area 1 and stage 1 of area 2 share the number 1, and one row
    // comes back for both.
    std::set<int> seen;
    while (query.next()) {
        // Only the first row of each stage number counts, also across areas.
        if (seen.insert(query.intAt(1)).second) rows.push_back(query.textRow("iiiittiiii"));
    }
    return rows;
}

void Util::regEventData(int area_no, int stage_no, int event_no) {
    if (area_no == 0) return;
    Query(
        "INSERT INTO event_data (area_no, stage_no, event_no, start_time) "
        "VALUES(?,?,?,datetime('now','localtime'))")
        .bind(area_no)
        .bind(stage_no)
        .bind(event_no)
        .run();
}

void Util::delEventData(int area_no) {
    Query("DELETE FROM event_data where area_no=?").bind(area_no).run();
}

TextRow Util::getEventData(int area_no) {
    // The fallback row is as wide as the three selected columns; a new column means changing the
    // list, the format and this width.
    return Query("SELECT stage_no, event_no, start_time FROM event_data WHERE area_no=?")
        .bind(area_no)
        .lastTextRow("iit", TextRow(3));
}
