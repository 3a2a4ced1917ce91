/*
 * Keeps the player's owned units, the eggs in the gacha machine and the removed obstacles. In
 * item_data, area 0 with stage 0 marks a spare unit; updateItemData places one on a stage, and
 * updateTrapData makes it spare again while deleteFoodData removes it for good. In block_data a
 * row means that an obstacle is gone, so inserting removes an obstacle and deleting brings it
 * back.
 */
#include "game/data/Query.h"
#include "game/data/Util.h"

void Util::regItemData(int item_type, int item_no) {
    // Type 0 means no item, so nothing is stored.
    if (item_type == 0) return;
    Query(
        "INSERT INTO item_data (item_type, item_no, area_no, stage_no, add_minute_sum, isSpecial) "
        "VALUES(?,?,0,0,0,0)")
        .bind(item_type)
        .bind(item_no)
        .run();
}

void Util::updateItemData(int area_no, int stage_no, int item_type, int item_no) {
    // One row is one unit. LIMIT 1 picks a single spare one, so a player owning three places one
    // and keeps two.
    Query find(
        "SELECT no FROM item_data WHERE item_type=? AND item_no=? AND area_no=0 AND stage_no=0 LIMIT 1");
    find.bind(item_type).bind(item_no);
    // Without a spare unit the call changes nothing.
    if (!find.next()) return;
    int no = find.intAt(0);
    find.run();
    Query("UPDATE item_data SET area_no=?, stage_no=? WHERE no=?")
        .bind(area_no)
        .bind(stage_no)
        .bind(no)
        .run();
}

void Util::updateFoodTravel(int area_no, int stage_no, int minutes) {
    // Minutes add up over calls, and only units of item_type 2 are touched.
    Query(
        "UPDATE item_data SET add_minute_sum=add_minute_sum+? WHERE area_no=? AND stage_no=? AND item_type=2")
        .bind(minutes)
        .bind(area_no)
        .bind(stage_no)
        .run();
}

void Util::deleteFoodData(int area_no, int stage_no, int item_type) {
    // Area 0 and stage 0 would match the spare units, so pass a real stage here.
    Query("DELETE FROM item_data where area_no=? AND stage_no=? AND item_type=?")
        .bind(area_no)
        .bind(stage_no)
        .bind(item_type)
        .run();
}

void Util::updateTrapData(int area_no, int stage_no, int item_type) {
    // The rows survive with their add_minute_sum and isSpecial unchanged; only the place is
    // cleared.
    Query("UPDATE item_data SET area_no=0, stage_no=0 WHERE area_no=? AND stage_no=? AND item_type=?")
        .bind(area_no)
        .bind(stage_no)
        .bind(item_type)
        .run();
}

void Util::deleteItemData(int no) {
    Query("DELETE FROM item_data where no=?").bind(no).run();
}

void Util::setPelet(int area_no, int stage_no) {
    Query("UPDATE item_data SET isSpecial=1 WHERE area_no=? AND stage_no=? AND item_type=2")
        .bind(area_no)
        .bind(stage_no)
        .run();
}

IntRows Util::getItemData(int item_type) {
    return Query(
               "SELECT no, item_type, item_no, area_no, stage_no, add_minute_sum, isSpecial FROM item_data "
               "WHERE "
               "item_type=?")
        .bind(item_type)
        .intRows(7);
}

void Util::regGachaData(int type, int isAlive, int x_pos, int y_pos, int angle) {
    if (type == 0) return;
    Query("INSERT INTO gacha_data (type, isAlive, x_pos, y_pos, angle) VALUES(?,?,?,?,?)")
        .bind(type)
        .bind(isAlive)
        .bind(x_pos)
        .bind(y_pos)
        .bind(angle)
        .run();
}

void Util::delGachaData() {
    Query("DELETE FROM gacha_data").run();
}

void Util::updateGachaPos(int no, int x_pos, int y_pos, int angle) {
    Query("UPDATE gacha_data SET x_pos=?, y_pos=?, angle=? WHERE no=?")
        .bind(x_pos)
        .bind(y_pos)
        .bind(angle)
        .bind(no)
        .run();
}

void Util::updateGachaIsAlive(int no) {
    // The egg's row stays until delGachaData, but getGachaData no longer returns it.
    Query("UPDATE gacha_data SET isAlive=0 WHERE no=?").bind(no).run();
}

IntRows Util::getGachaData() {
    return Query("SELECT no, type, isAlive, x_pos, y_pos, angle FROM gacha_data WHERE isAlive=1").intRows(6);
}

void Util::delBlock(int area_no, int stage_no, int block_turn) {
    // Area 0 is no real area, so no removal is recorded for it.
    if (area_no == 0) return;
    Query("INSERT INTO block_data (area_no, stage_no, block_turn) VALUES(?,?,?)")
        .bind(area_no)
        .bind(stage_no)
        .bind(block_turn)
        .run();
}

void Util::growthGrass(int area_no) {
    // Forgetting the removals makes the obstacles stand again on every stage of the area.
    Query("DELETE FROM block_data where area_no = ?").bind(area_no).run();
}

IntRow Util::getBlockData(int area_no, int stage_no) {
    IntRow turns;
    // Without an ORDER BY the turns come in no promised order.
    Query query("SELECT block_turn FROM block_data WHERE area_no=? AND stage_no=?");
    query.bind(area_no).bind(stage_no);
    while (query.next()) turns.push_back(query.intAt(0));
    return turns;
}
