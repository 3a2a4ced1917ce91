#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Rows.h"

// The game's shared operations: every statement on the game tables, the master-data readers, dates,
// random numbers and text helpers. It holds no data; every operation is static, so `Util::op()` and
// `Util().op()` are the same call. Database failures stay silent here (empty or pre-filled results,
// skipped statements) and leave one log line. Main thread only.
class Util {
public:
    // Table creation and renewal.
    static void createTable(const std::string& sql);
    static void init_app();
    static void update_app();
    static void init_fileDL();
    static void delAboutData();
    static void delStageAbout();
    static void delTrapAbout();
    static void delFoodAbout();
    static void delLevelAbout();
    static void delPrizeAbout();
    static void delBlockAbout();

    // Master-data rows, one CSV line each; a short line or one failing its skip rule leaves no row.
    // False for a short line that is not blank: the file it came from is not whole.
    static bool regAboutData(const TextRow& row);
    static bool regStageAbout(const TextRow& row);
    static bool regTrapAbout(const TextRow& row);
    static bool regFoodAbout(const TextRow& row);
    static bool regLevelAbout(const TextRow& row);
    static bool regPrizeAbout(const TextRow& row);
    static bool regBlockAbout(const TextRow& row);

    // Birds.
    static void regData(const std::string& arrival, int type, int area_no, int stage_no, int pos_x, int pos_y,
                        int body_size);
    static void updateBirdPosition(int no, int pos_x, int pos_y);
    static void delBird(int no, int isSuccess);
    static void timeTravel(int area_no, int stage_no, int minutes);
    static int retSuccessSum(int type);
    static int retStageBirdSuccess(int type, int area_no, int stage_no);
    static IntRow getBirdAllSuccessType(int area_no, int stage_no);
    // Rows of 11: no, date, arrival, type, area_no, pos_x, pos_y, body_size, past_minute, add_minute,
    // isAlive.
    static TextRows getAllBirdData(int area_no, int stage_no);

    // Objects left by birds.
    static void insertObjData(int type, int area_no, int stage_no, int pos_x, int pos_y, double zorder,
                              double scale, int flipped);
    static void delObj(int no);
    // Rows of 8: no, type, area_no, pos_x, pos_y, zorder, scale, flipped.
    static TextRows getObjData(int area_no, int stage_no);

    // Stages.
    // Rows of 18: no, stage_no, appear_birds_kinds, appear_birds_sum, ng_trap, clear_terms1..4, isLastStage,
    // star_terms1_no..3, pos_x, pos_y, adjust_y, limitBird_no, help_trap_no.
    static TextRows getStageAbout(int area_no);
    static void regStageData(int area_no, int stage_no);
    // kind 1 sets the trap, any other kind the food.
    static void updateStageData(int area_no, int stage_no, int value, int kind);
    static void updateStageRecord(int area_no, int stage_no, int moneySum, int birdKinds, int birdSum);
    static void clearStage(int area_no, int stage_no);
    // Rows of 10: no, stage_no, trap_no, food_no, trap_set_date, food_set_date, isClear, moneySum, birdKinds,
    // birdSum; only the first row of each stage number.
    static TextRows getStageData(int area_no);

    // Bird events.
    static void regEventData(int area_no, int stage_no, int event_no);
    static void delEventData(int area_no);
    // stage_no, event_no, start_time of the last matching row; three empty texts when none.
    static TextRow getEventData(int area_no);

    // Master lists.
    // name, rare, silver_money, power, speed, caution, eatable, haunt_area, move_type, weak_trap,
    // zukan_comment; 11 empty texts when no row matches.
    static TextRow getAbout(int bNo);
    // Rows of 12: the columns of getAbout, then bNo; by view_turn.
    static TextRows getAboutAllData();
    // Rows of 2: name, bNo.
    static TextRows getLimitAreaBirdNo(int area_no);
    // no, name, type, rank, level, price, about, start_x, start_y, angle, reduce_time, area_x, area_y,
    // scale, restitution, weight; 16 empty texts when no row matches.
    static TextRow getTrapAbout(int no);
    static TextRows getAllTrapAbout();
    // Rows of 4: no, name, price, about.
    static TextRows getAllFoodAbout();
    // Rows of 4: level, exp, do_trap_sum, gacha_level.
    static IntRows getLevelData(int level);
    // Rows of 8: no, name, level, rank, category, category_no, prize_sum, about; filtered by the opened
    // areas (setting clearArea_no).
    static TextRows getPrizeAbout(int level, int rank);
    // For each row: no, ng_trap, block_type, block_x_arr, block_y_arr, one row after another.
    static TextRow getBlockAbout(int area_no, int stage_no);

    // Owned units.
    static void regItemData(int item_type, int item_no);
    static void updateItemData(int area_no, int stage_no, int item_type, int item_no);
    static void updateFoodTravel(int area_no, int stage_no, int minutes);
    static void deleteFoodData(int area_no, int stage_no, int item_type);
    static void updateTrapData(int area_no, int stage_no, int item_type);
    static void deleteItemData(int no);
    static void setPelet(int area_no, int stage_no);
    // Rows of 7: no, item_type, item_no, area_no, stage_no, add_minute_sum, isSpecial.
    static IntRows getItemData(int item_type);

    // Eggs in the gacha machine.
    static void regGachaData(int type, int isAlive, int x_pos, int y_pos, int angle);
    static void delGachaData();
    static void updateGachaPos(int no, int x_pos, int y_pos, int angle);
    static void updateGachaIsAlive(int no);
    // Rows of 6: no, type, isAlive, x_pos, y_pos, angle.
    static IntRows getGachaData();

    // Removed obstacles.
    static void delBlock(int area_no, int stage_no, int block_turn);
    static void growthGrass(int area_no);
    static IntRow getBlockData(int area_no, int stage_no);

    // Text files: cut like a stream line reader with that delimiter (no piece after a final separator,
    // nothing for an empty text).
    static std::vector<std::string> split(const std::string& text, char separator);
    static std::string getTutorialText(int no);
    static TextRows getAboutGame();

    // Numbers in texts, the way atoi and strtod read them (blanks skipped, reading stops at the first
    // character that is not part of the number, 0 without a number), but defined for every input:
    // integers clamp to the 32-bit range, reals to the finite range.
    static int toInt(std::string_view text);
    static double toReal(std::string_view text);

    // Dates: "YYYY-MM-DD HH:MM:SS", local time unless GMT. A text that does not read as such a date
    // counts as the Unix epoch (a long past time) and leaves one log line.
    static std::string nowDateStr();
    static std::string nowGmtDateStr();
    static std::string futureDateStr(double seconds);
    static double pastTimeCheck(const std::string& date);
    static double pastGmtTimeCheck(const std::string& date);
    static double pastTimeCheck2Days(const std::string& from, const std::string& to);

    // An integer from 0 up to, never including, limit (0 when limit is not above 0). Draws through
    // RandomSource, which tests make seeded or scripted.
    static int retRandumNum(double limit);

    // Day checks on the settings.
    static bool checkGachaStaus();
    // Area 6's grass stands again on the first call of a later calendar day than the one stored (or
    // when none is stored); a stored day after today (the clock set back) changes nothing.
    static void regrowGrassOnNewDay();
    // Event area, stage and bird kind while the bird event of the day is on; empty otherwise.
    static IntRow getEventBirdInfo();
    // Told the new login-day count on the first start of a day (the analytics service).
    using LoginCountReporter = std::function<void(int loginCount)>;
    static void setLoginCountReporter(LoginCountReporter reporter);

    // Text helpers.
    static int strlen_utf8(const std::string& text);
    static void strReplace(std::string& text, const std::string& from, const std::string& to);
    static std::string getStageName(int area);
};
