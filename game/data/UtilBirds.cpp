/*
 * Keeps the birds on a stage and the objects they leave behind as rows of bird_data and
 * object_data. A bird goes in alive and without success, may be moved or given extra minutes, and
 * ends when delBird clears isAlive and records the outcome. Ended rows stay, because the success
 * counts and lists read them, while the stage lists filter on the isAlive or isValid flag. Values
 * are bound to the ? marks in call order, so a changed column list needs its bind chain changed
 * too.
 */
#include "game/data/Query.h"
#include "game/data/Util.h"

void Util::regData(const std::string& arrival, int type, int area_no, int stage_no, int pos_x, int pos_y,
                   int body_size) {
    // past_minute and add_minute are not named here, so a new bird starts with the table's own
    // defaults for them.
    Query(
        "INSERT INTO bird_data (date, arrival, type, area_no, stage_no, pos_x, pos_y, body_size, isAlive, "
        "isSuccess) values(datetime('now','localtime'),?,?,?,?,?,?,?,?,?)")
        .bind(arrival)
        .bind(type)
        .bind(area_no)
        .bind(stage_no)
        .bind(pos_x)
        .bind(pos_y)
        .bind(body_size)
        .bind(1)
        .bind(0)
        .run();
}

void Util::updateBirdPosition(int no, int pos_x, int pos_y) {
    // A move also restamps date, so the time set by regData is lost.
    Query("UPDATE bird_data SET date=datetime('now','localtime'), pos_x=?, pos_y=? WHERE no=?")
        .bind(pos_x)
        .bind(pos_y)
        .bind(no)
        .run();
}

void Util::delBird(int no, int isSuccess) {
    Query("UPDATE bird_data SET isAlive=0, isSuccess=? WHERE no=?").bind(isSuccess).bind(no).run();
}

void Util::timeTravel(int area_no, int stage_no, int minutes) {
    // Sets the minutes rather than adding them: 30 and then 20 leaves 20, where updateFoodTravel
    // would reach 50. Ended birds of the stage are changed too.
    Query("UPDATE bird_data SET add_minute=? WHERE area_no=? AND stage_no=?")
        .bind(minutes)
        .bind(area_no)
        .bind(stage_no)
        .run();
}

int Util::retSuccessSum(int type) {
    // Type 0 stands for every kind.
    if (type != 0)
        return Query("SELECT count(*) FROM bird_data WHERE isSuccess=1 AND type=?").bind(type).firstInt();
    return Query("SELECT count(*) FROM bird_data WHERE isSuccess=1").firstInt();
}

int Util::retStageBirdSuccess(int type, int area_no, int stage_no) {
    // Stage 0 widens the count to the whole area.
    if (stage_no != 0) {
        return Query(
                   "SELECT count(*) FROM bird_data WHERE isSuccess=1 AND type=? AND area_no=? AND stage_no=?")
            .bind(type)
            .bind(area_no)
            .bind(stage_no)
            .firstInt();
    }
    return Query("SELECT count(*) FROM bird_data WHERE isSuccess=1 AND type=? AND area_no=?")
        .bind(type)
        .bind(area_no)
        .firstInt();
}

IntRow Util::getBirdAllSuccessType(int area_no, int stage_no) {
    IntRow types;
    // Area 0 asks for the whole game: stage_no is ignored, kinds 89 and 90 stay in, and the order
    // is not fixed.
    if (area_no == 0) {
        Query query("SELECT DISTINCT type FROM bird_data WHERE isSuccess=1");
        while (query.next()) types.push_back(query.intAt(0));
        return types;
    }
    Query query(
        "SELECT DISTINCT type FROM bird_data WHERE isSuccess=1 AND area_no=? AND stage_no=? ORDER BY type");
    query.bind(area_no).bind(stage_no);
    while (query.next()) {
        int type = query.intAt(0);
        // Kinds 89 and 90 never count towards a single stage's list.
        if (type != 89 && type != 90) types.push_back(type);
    }
    return types;
}

TextRows Util::getAllBirdData(int area_no, int stage_no) {
    // The string at the end has one letter for each selected column, in the same order, so both
    // must change together.
    return Query(
               "SELECT no,date,arrival,type,area_no,pos_x,pos_y,body_size,past_minute,add_minute,isAlive "
               "FROM "
               "bird_data WHERE isAlive=1 AND area_no=? AND stage_no=?")
        .bind(area_no)
        .bind(stage_no)
        .textRows("ittiiiiiiii");
}

void Util::insertObjData(int type, int area_no, int stage_no, int pos_x, int pos_y, double zorder,
                         double scale, int flipped) {
    Query(
        "INSERT INTO object_data (date, type, area_no, stage_no, pos_x, pos_y, zorder, scale, flipped, "
        "isValid) "
        "VALUES(datetime('now','localtime'),?,?,?,?,?,?,?,?,1)")
        .bind(type)
        .bind(area_no)
        .bind(stage_no)
        .bind(pos_x)
        .bind(pos_y)
        .bind(zorder)
        .bind(scale)
        .bind(flipped)
        .run();
}

void Util::delObj(int no) {
    // The row is only hidden; getObjData reads rows with isValid=1.
    Query("UPDATE object_data SET isValid=0 WHERE no=?").bind(no).run();
}

TextRows Util::getObjData(int area_no, int stage_no) {
    return Query(
               "SELECT no,type,area_no,pos_x,pos_y,zorder,scale,flipped FROM object_data WHERE isValid=1 AND "
               "area_no=? AND stage_no=?")
        .bind(area_no)
        .bind(stage_no)
        .textRows("iiiiirri");
}
