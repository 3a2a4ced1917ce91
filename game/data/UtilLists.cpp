/*
 * Reads the master lists of birds, traps, food, levels, prizes and blocks into rows for the rest
 * of the game. Most queries hand their rows straight back, shaped by a string with one kind letter
 * per column. Prizes are filtered further by the opened areas, and blocks are flattened into one
 * long row.
 */
#include "game/data/Query.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"

namespace {

// These letters follow the column order of the SELECT statements that use them: 11 columns for
// birds, 16 for traps. A column added to one side needs its letter on the other.
constexpr const char* kAboutKinds = "tiiiiittitt";
constexpr const char* kTrapKinds = "itiiiitrrirrrrrr";

// Prizes of areas not opened yet stay out of the machine.
bool prizeOpened(int no, int clearArea) {
    // Up to area 1, prizes 19 and 25 to 35 are held back; each later case frees more, until
    // nothing is held from 6 on. Prize 27 opens at 3, prize 25 at 4 and prize 30 at 5.
    if (clearArea <= 1) return no != 19 && (no < 25 || no > 35);
    switch (clearArea) {
        case 2:
            return no < 25 || no > 35;
        case 3:
            return no != 25 && no != 26 && (no < 29 || no > 35);
        case 4:
            return no < 29 || no > 35;
        case 5:
            return no < 33 || no > 35;
        default:
            return true;
    }
}

}  // namespace

TextRow Util::getAbout(int bNo) {
    // The fallback row has as many empty texts as there are columns, so callers can index it even
    // for an unknown bird.
    return Query(
               "SELECT name, rare, silver_money, power, speed, caution, eatable, haunt_area, move_type, "
               "weak_trap, zukan_comment FROM bird_about WHERE bNo=?")
        .bind(bNo)
        .lastTextRow(kAboutKinds, TextRow(11));
}

TextRows Util::getAboutAllData() {
    // The added letter is for bNo, the twelfth column.
    return Query(
               "SELECT name, rare, silver_money, power, speed, caution, eatable, haunt_area, "
               "move_type,weak_trap, "
               "zukan_comment, bNo FROM bird_about ORDER BY view_turn")
        .textRows(std::string(kAboutKinds) + "i");
}

TextRows Util::getLimitAreaBirdNo(int area_no) {
    // haunt_area is a text, and the area's digits may stand anywhere in it.
    return Query("SELECT name, bNo FROM bird_about WHERE haunt_area LIKE '%' || ? || '%'")
        .bind(area_no)
        .textRows("ti");
}

TextRow Util::getTrapAbout(int no) {
    return Query(
               "SELECT no, name, type, rank, level, price, about, start_x, start_y, angle, reduce_time, "
               "area_x, area_y, scale, restitution, weight FROM trap_about WHERE no=?")
        .bind(no)
        .lastTextRow(kTrapKinds, TextRow(16));
}

TextRows Util::getAllTrapAbout() {
    return Query(
               "SELECT no, name, type, rank, level, price, about, start_x, start_y, angle, reduce_time, "
               "area_x, "
               "area_y, scale, restitution, weight FROM trap_about ORDER BY rank")
        .textRows(kTrapKinds);
}

TextRows Util::getAllFoodAbout() {
    return Query("SELECT no, name, price, about FROM food_about").textRows("itit");
}

IntRows Util::getLevelData(int level) {
    // Returns the rows of all levels up to the given one, not just its own.
    return Query("SELECT level, exp, do_trap_sum, gacha_level FROM level_about WHERE level <= ?")
        .bind(level)
        .intRows(4);
}

TextRows Util::getPrizeAbout(int level, int rank) {
    int clearArea = settings::clearArea_no.get();
    Query query(
        "SELECT no, name, level, rank, category, category_no, prize_sum, about FROM prize_about WHERE "
        "level<=? AND "
        "rank=?");
    query.bind(level).bind(rank);
    TextRows rows;
    while (query.next()) {
        // The prize number is tested before the row is built, so held-back prizes leave no gap in
        // the list.
        if (prizeOpened(query.intAt(0), clearArea)) rows.push_back(query.textRow("itiitiit"));
    }
    return rows;
}

TextRow Util::getBlockAbout(int area_no, int stage_no) {
    TextRow list;
    Query query(
        "SELECT no, ng_trap, block_type, block_x_arr, block_y_arr FROM block_about WHERE area_no=? AND "
        "stage_no=?");
    query.bind(area_no).bind(stage_no);
    while (query.next()) {
        TextRow row = query.textRow("itttt");
        // Two blocks give ten texts, the second starting at index 5. No match gives an empty list.
        list.insert(list.end(), row.begin(), row.end());
    }
    return list;
}
