/*
 * Holds the SQLite table definitions and runs them to set up, extend or reset the database. The
 * definitions use IF NOT EXISTS, so running them again leaves existing rows alone, but it also
 * leaves existing columns alone: a changed definition reaches an existing database only when the
 * table is dropped and created again. The del methods do that for the master tables through renew,
 * and each such table stays empty until it is filled again.
 */
#include "game/data/GachaOwed.h"
#include "game/data/Query.h"
#include "game/data/Util.h"

namespace {

// bNo is UNIQUE, so a plain INSERT of a second row with the same bNo is refused.
constexpr const char* kBirdAboutSql =
    "CREATE TABLE IF NOT EXISTS bird_about (no INTEGER PRIMARY KEY AUTOINCREMENT, bNo INTEGER UNIQUE, date "
    "date, name text, uptime DATETIME, rare INTEGER, silver_money INTEGER, power INTEGER, speed INTEGER, "
    "caution INTEGER, eatable text, haunt_area text, weak_trap text, move_type INTEGER, zukan_comment text, "
    "view_turn INTEGER);";
constexpr const char* kBirdDataSql =
    "CREATE TABLE IF NOT EXISTS bird_data (no INTEGER PRIMARY KEY AUTOINCREMENT,date date, arrival DATETIME, "
    "type INTEGER, area_no INTEGER, stage_no INTEGER, pos_x INTEGER, pos_y INTEGER, body_size INTEGER, "
    "past_minute INTEGER, add_minute INTEGER, isAlive INTEGER, isSuccess INTEGER);";
constexpr const char* kObjectDataSql =
    "CREATE TABLE IF NOT EXISTS object_data (no INTEGER PRIMARY KEY AUTOINCREMENT,date date, arrival "
    "DATETIME, type INTEGER, area_no INTEGER, stage_no, pos_x INTEGER, pos_y INTEGER, color INTEGER, zorder "
    "REAL, scale REAL, flipped INTEGER, isValid INTEGER);";
constexpr const char* kStageAboutSql =
    "CREATE TABLE IF NOT EXISTS stage_about (no INTEGER PRIMARY KEY AUTOINCREMENT,area_no INTEGER,stage_no "
    "INTEGER,appear_birds_kinds TEXT,appear_birds_sum INTEGER,ng_trap TEXT,clear_terms1 TEXT,clear_terms2 "
    "TEXT,clear_terms3 TEXT,clear_terms4 TEXT, isLastStage INTEGER, star_terms1_no INTEGER, star_terms2_no "
    "INTEGER, star_terms3_no INTEGER, pos_x INTEGER, pos_y INTEGER, adjust_y INTEGER, limitBird_no INTEGER, "
    "help_trap_no INTEGER);";
// A row inserted by regStageData names only area and stage; trap, food, isClear and the record
// columns stay NULL until an update fills them.
constexpr const char* kStageDataSql =
    "CREATE TABLE IF NOT EXISTS stage_data (no INTEGER PRIMARY KEY AUTOINCREMENT,area_no INTEGER,stage_no "
    "INTEGER, trap_no INTEGER,food_no INTEGER,trap_set_date date, food_set_date date, isClear INTEGER, "
    "moneySum INTEGER, birdKinds INTEGER, birdSum INTEGER);";
constexpr const char* kTrapAboutSql =
    "CREATE TABLE IF NOT EXISTS trap_about (no INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, type INTEGER, "
    "rank INTEGER, level INTEGER, price INTEGER, about TEXT, start_x REAL, start_y REAL, angle INTEGER, "
    "reduce_time REAL, area_x REAL, area_y REAL, scale REAL, restitution REAL, weight REAL);";
constexpr const char* kFoodAboutSql =
    "CREATE TABLE IF NOT EXISTS food_about (no INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT, price INTEGER, "
    "about TEXT);";
constexpr const char* kItemDataSql =
    "CREATE TABLE IF NOT EXISTS item_data (no INTEGER PRIMARY KEY AUTOINCREMENT,item_type INTEGER, item_no "
    "INTEGER, area_no INTEGER, stage_no INTEGER, add_minute_sum INTEGER, isSpecial INTEGER);";
constexpr const char* kLevelAboutSql =
    "CREATE TABLE IF NOT EXISTS level_about (no INTEGER PRIMARY KEY AUTOINCREMENT,level INTEGER, exp "
    "INTEGER, do_trap_sum INTEGER, gacha_level INTEGER);";
// Without AUTOINCREMENT, SQLite numbers a new row one above the largest key present, so numbering
// starts at 1 again once the table has been emptied.
constexpr const char* kGachaDataSql =
    "CREATE TABLE IF NOT EXISTS gacha_data (no INTEGER PRIMARY KEY, type INTEGER, isAlive INTEGER, x_pos "
    "INTEGER, y_pos INTEGER, angle INTEGER);";
constexpr const char* kPrizeAboutSql =
    "CREATE TABLE IF NOT EXISTS prize_about (no INTEGER PRIMARY KEY, name TEXT, level INTEGER, rank INTEGER, "
    "category TEXT, category_no INTEGER, prize_sum INTEGER, about TEXT);";
constexpr const char* kBlockAboutSql =
    "CREATE TABLE IF NOT EXISTS block_about (no INTEGER PRIMARY KEY,area_no INTEGER,stage_no INTEGER, "
    "ng_trap TEXT, block_type TEXT, block_x_arr TEXT, block_y_arr);";
constexpr const char* kBlockDataSql =
    "CREATE TABLE IF NOT EXISTS block_data (no INTEGER PRIMARY KEY,area_no INTEGER,stage_no INTEGER, "
    "block_turn INTEGER);";
// regEventData fills start_time with SQLite's local date and time as text, whatever the declared
// column type.
constexpr const char* kEventDataSql =
    "CREATE TABLE IF NOT EXISTS event_data (no INTEGER PRIMARY KEY AUTOINCREMENT,area_no INTEGER,stage_no "
    "INTEGER, event_no INTEGER, start_time date);";
constexpr const char* kDlDataSql =
    "CREATE TABLE IF NOT EXISTS dl_data (no INTEGER PRIMARY KEY, fileno INTEGRE, filename TEXT, filetype "
    "INTEGER, filever INTEGER, isDL INTEGER);";

// Drops a master table and creates it again empty.
void renew(const char* dropSql, const char* createSql) {
    // The drop has to come first: with the old table still there, IF NOT EXISTS would turn the
    // create into a no-op and the old rows and columns would remain.
    Util::createTable(dropSql);
    Util::createTable(createSql);
}

}  // namespace

// Runs any statement that yields no rows, which is why renew can also pass its DROP here. Such a
// statement completes in a single step, so one call of next is enough, and its return value is not
// used.
void Util::createTable(const std::string& sql) {
    Query query(sql);
    query.next();
}

void Util::init_app() {
    // dl_data is not in this list; init_fileDL creates it separately. A table added here also has
    // to be added to update_app if existing databases are to gain it there.
    for (const char* sql : {kBirdAboutSql, kBirdDataSql, kObjectDataSql, kStageAboutSql, kStageDataSql,
                            kTrapAboutSql, kFoodAboutSql, kItemDataSql, kLevelAboutSql, kGachaDataSql,
                            kPrizeAboutSql, kBlockAboutSql, kBlockDataSql, kEventDataSql})
        createTable(sql);
    GachaOwed::ensureTables();
}

// Gives a database set up earlier the two tables it may lack. After init_app this changes nothing,
// because both tables already exist.
void Util::update_app() {
    createTable(kBlockDataSql);
    createTable(kEventDataSql);
}

void Util::init_fileDL() {
    createTable(kDlDataSql);
}

// Only the master table bird_about is emptied; the rows of bird_data stay.
void Util::delAboutData() {
    renew("DROP TABLE bird_about;", kBirdAboutSql);
}

// Resets the stage descriptions only. The player's rows in stage_data are kept, and they still
// refer to stages by area and stage number.
void Util::delStageAbout() {
    renew("DROP TABLE stage_about;", kStageAboutSql);
}

void Util::delTrapAbout() {
    renew("DROP TABLE trap_about;", kTrapAboutSql);
}

void Util::delFoodAbout() {
    renew("DROP TABLE food_about;", kFoodAboutSql);
}

void Util::delLevelAbout() {
    renew("DROP TABLE level_about;", kLevelAboutSql);
}

void Util::delPrizeAbout() {
    renew("DROP TABLE prize_about;", kPrizeAboutSql);
}

void Util::delBlockAbout() {
    renew("DROP TABLE block_about;", kBlockAboutSql);
}
