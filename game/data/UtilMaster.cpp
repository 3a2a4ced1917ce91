/*
 * Loads master data lines into their tables and reads the text resources. Each table has a
 * constant that describes its import, and the reg functions pass it with the line to insertRow,
 * which checks the length, applies the skip rule, converts the fields and inserts. A false result
 * is kept for a short line with content, so skipped and blank lines do not make a file count as
 * broken. Tutorial and about texts bypass the database and are parsed from their files on request.
 */
#include <vector>

#include "common/CsvTable.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "game/data/Query.h"
#include "game/data/Util.h"

namespace {

// How one CSV line becomes one insert: the fields bound in order (field index and 'i' integer, 'r'
// real or 't' text), and the field that decides whether the line is skipped (an integer reading 0 or
// an empty text).
struct Field {
    int index;
    char kind;
};

struct RowImport {
    const char* sql;
    // The order here is the order of the ? marks in sql, not that of the CSV line.
    std::vector<Field> fields;
    // The least number of fields a line needs. It must be above every index used in fields and
    // skipWhenEmpty, because insertRow indexes the line without further checks.
    size_t fieldCount;
    Field skipWhenEmpty;
};

bool isBlank(const TextRow& row) {
    // A line with no fields at all also counts as blank.
    for (const std::string& field : row)
        if (field.find_first_not_of(" \t\r\n") != std::string::npos) return false;
    return true;
}

bool insertRow(const RowImport& import, const TextRow& row) {
    // Longer lines pass, and their extra fields are ignored.
    if (row.size() < import.fieldCount) {
        // A blank line is the tail of a file, not a broken line.
        if (isBlank(row)) return true;
        engine::logWarning("master: line of %zu fields skipped, %zu needed", row.size(), import.fieldCount);
        return false;
    }
    const std::string& key = row[import.skipWhenEmpty.index];
    // A text without a number reads as 0, so a heading line with a word in an integer key field is
    // skipped here too. That is no error, hence true.
    if (import.skipWhenEmpty.kind == 'i' ? Util::toInt(key) == 0 : key.empty()) return true;
    Query query(import.sql);
    for (const Field& field : import.fields) {
        const std::string& text = row[field.index];
        switch (field.kind) {
            case 'i':
                query.bind(Util::toInt(text));
                break;
            case 'r':
                query.bind(Util::toReal(text));
                break;
            // Any kind other than i and r is bound as text.
            default:
                query.bind(text);
                break;
        }
    }
    query.run();
    return true;
}

// Field 0 is not used. view_turn sits in field 2 but is bound last, and weak_trap comes before
// move_type, the reverse of the order getAbout returns.
const RowImport kBirdKinds{
    "INSERT INTO bird_about (bNo, name, rare, silver_money, power, speed, caution, eatable, haunt_area, "
    "weak_trap, "
    "move_type, zukan_comment, view_turn) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)",
    {{1, 'i'},
     {3, 't'},
     {4, 'i'},
     {5, 'i'},
     {6, 'i'},
     {7, 'i'},
     {8, 'i'},
     {9, 't'},
     {10, 't'},
     {11, 't'},
     {12, 'i'},
     {13, 't'},
     {2, 'i'}},
    14,
    {1, 'i'}};

// Fields and columns run in the same order here, and a line whose area reads 0 is skipped.
const RowImport kStages{
    "INSERT INTO stage_about (area_no, stage_no, appear_birds_kinds, appear_birds_sum, ng_trap, "
    "clear_terms1, "
    "clear_terms2, clear_terms3, clear_terms4, isLastStage, star_terms1_no, star_terms2_no, star_terms3_no, "
    "pos_x, "
    "pos_y, adjust_y, limitBird_no, help_trap_no) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
    {{0, 'i'},
     {1, 'i'},
     {2, 't'},
     {3, 'i'},
     {4, 't'},
     {5, 't'},
     {6, 't'},
     {7, 't'},
     {8, 't'},
     {9, 'i'},
     {10, 'i'},
     {11, 'i'},
     {12, 'i'},
     {13, 'i'},
     {14, 'i'},
     {15, 'i'},
     {16, 'i'},
     {17, 'i'}},
    18,
    {0, 'i'}};

// The insert does not name the column no, so a trap's number comes from the table and not from
// field 0. A type of 0 skips the line.
const RowImport kTraps{
    "INSERT INTO trap_about (name, type, rank, level, price, about, start_x, start_y, angle, reduce_time, "
    "area_x, "
    "area_y, scale, restitution, weight) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
    {{1, 't'},
     {2, 'i'},
     {3, 'i'},
     {4, 'i'},
     {5, 'i'},
     {6, 't'},
     {7, 'r'},
     {8, 'r'},
     {9, 'i'},
     {10, 'r'},
     {11, 'r'},
     {12, 'r'},
     {13, 'r'},
     {14, 'r'},
     {15, 'r'}},
    16,
    {2, 'i'}};

// Skipped by an empty name, as food has no type field to test.
const RowImport kFoods{
    "INSERT INTO food_about (name, price, about) VALUES(?,?,?)", {{1, 't'}, {2, 'i'}, {3, 't'}}, 4, {1, 't'}};

const RowImport kLevels{"INSERT INTO level_about (level, exp, do_trap_sum, gacha_level) VALUES(?,?,?,?)",
                        {{0, 'i'}, {1, 'i'}, {2, 'i'}, {3, 'i'}},
                        4,
                        {0, 'i'}};

// Here too the table gives the number, and prizeOpened tests prizes by that number, so the lines'
// order and skipped lines can matter to it.
const RowImport kPrizes{
    "INSERT INTO prize_about (name, level, rank, category, category_no, prize_sum, about) "
    "VALUES(?,?,?,?,?,?,?)",
    {{1, 't'}, {2, 'i'}, {3, 'i'}, {4, 't'}, {5, 'i'}, {6, 'i'}, {7, 't'}},
    8,
    {1, 't'}};

// The last four fields stay texts; the two arrays are not taken apart on import.
const RowImport kBlocks{
    "INSERT INTO block_about (area_no, stage_no, ng_trap, block_type, block_x_arr, block_y_arr) "
    "VALUES(?,?,?,?,?,?)",
    {{0, 'i'}, {1, 'i'}, {2, 't'}, {3, 't'}, {4, 't'}, {5, 't'}},
    6,
    {0, 'i'}};

// Nothing is kept between calls: each one asks for the file and parses it again.
TextRows readResource(const std::string& name) {
    return common::CsvTable::parse(engine::FileUtils::instance().getStringFromFile(name)).rows;
}

}  // namespace

bool Util::regAboutData(const TextRow& row) {
    return insertRow(kBirdKinds, row);
}
bool Util::regStageAbout(const TextRow& row) {
    return insertRow(kStages, row);
}
bool Util::regTrapAbout(const TextRow& row) {
    return insertRow(kTraps, row);
}
bool Util::regFoodAbout(const TextRow& row) {
    return insertRow(kFoods, row);
}
bool Util::regLevelAbout(const TextRow& row) {
    return insertRow(kLevels, row);
}
bool Util::regPrizeAbout(const TextRow& row) {
    return insertRow(kPrizes, row);
}
bool Util::regBlockAbout(const TextRow& row) {
    return insertRow(kBlocks, row);
}

std::vector<std::string> Util::split(const std::string& text, char separator) {
    return common::split(text, separator);
}

std::string Util::getTutorialText(int no) {
    for (const TextRow& row : readResource("tutorial.csv")) {
        // The first line with the number wins. A line without a second field gives an empty text,
        // the same as an unknown number.
        if (!row.empty() && toInt(row[0]) == no) return row.size() > 1 ? row[1] : std::string();
    }
    return {};
}

TextRows Util::getAboutGame() {
    return readResource("about_game.csv");
}
