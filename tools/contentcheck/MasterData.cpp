/*
 * Reads the seven master tables into typed rows and answers lookups on them. load() passes each
 * file through loadTable, which checks the field count and gives the row to a lambda that fills
 * one struct. keepUnless then stores the row or reports why it is dropped. Traps, foods and prizes
 * are numbered by their place among the kept rows, while the other tables carry their own numbers.
 * Lookups return pointers into the vectors, so these must not change while a result is in use.
 */
#include "tools/contentcheck/MasterData.h"

#include <functional>

#include "tools/contentcheck/CsvFile.h"
#include "tools/contentcheck/RowReader.h"

namespace contentcheck {
namespace {

// Reads one file and hands each row with enough fields to `take`; rows the
// import would skip or misread are reported.
void loadTable(const std::string& dir, const char* name, size_t columns, Report& report,
               const std::function<void(const CsvRow&, RowReader&)>& take) {
    const auto file = CsvFile::openTable(dir, name, report);
    // openTable has already reported the failure, so the table just stays empty.
    if (!file) return;
    if (file->header().empty()) report.fail(name, 0, "has no header line");
    if (file->rows().empty()) report.fail(name, 0, "has no data rows");
    for (const auto& row : file->rows()) {
        // Short rows never reach take, so the lambdas may read any column below the given count.
        if (row.fields.size() < columns) {
            report.fail(name, row.line,
                        "has " + std::to_string(row.fields.size()) + " fields, the import needs " +
                            std::to_string(columns) + " and skips the row");
            continue;
        }
        // A row that is too long is reported but still read. A comma inside a text shifts the
        // fields after it, so further messages about the same row may follow.
        if (row.fields.size() > columns)
            report.fail(name, row.line,
                        "has " + std::to_string(row.fields.size()) + " fields, expected " +
                            std::to_string(columns) + " (a comma inside a text?)");
        RowReader reader(name, row, report);
        take(row, reader);
    }
}

// Keeps the row unless the import skips it, which is reported with the reason.
template <class Row>
void keepUnless(bool skipped, const char* reason, const Row& row, std::vector<Row>& rows, const char* table,
                Report& report) {
    if (skipped)
        report.fail(table, row.line, std::string(reason) + ", so the import skips the row");
    else
        rows.push_back(row);
}

}  // namespace

// Rows are appended and nothing is cleared, so this is meant to run once on an empty object.
void MasterData::load(const std::string& dir, Report& report) {
    loadTable(dir, kBirds, 14, report, [&](const CsvRow& row, RowReader& r) {
        BirdKind b;
        b.line = row.line;
        b.no = r.integer(1, "bNo");
        b.viewTurn = r.integer(2, "view_turn");
        b.name = r.text(3);
        b.rare = r.integer(4, "rare");
        b.silver = r.integer(5, "silver_money");
        b.power = r.integer(6, "power");
        b.speed = r.integer(7, "speed");
        b.caution = r.integer(8, "caution");
        // The column is kept as written and also parsed into a list of food numbers.
        b.eatable = r.text(9);
        b.foods = r.list(9, "eatable");
        b.haunt = r.text(10);
        // The parsed list is dropped, as the text is what gets stored. The call serves the
        // reader's check of the field.
        r.list(10, "haunt_area");
        b.moveType = r.integer(12, "move_type");
        b.comment = r.text(13);
        keepUnless(b.no == 0, "bNo reads 0", b, birds, kBirds, report);
    });
    loadTable(dir, kStages, 18, report, [&](const CsvRow& row, RowReader& r) {
        StageRow s;
        s.line = row.line;
        s.area = r.integer(0, "area_no");
        s.stage = r.integer(1, "stage_no");
        s.kinds = r.list(2, "appear_birds_kinds");
        s.sum = r.integer(3, "appear_birds_sum");
        r.list(4, "ng_trap");
        s.c1 = r.text(5);
        s.c2 = r.text(6);
        s.c3 = r.text(7);
        s.c4 = r.text(8);
        s.c2Kinds = r.list(6, "clear_terms2");
        s.c3Counts = r.list(7, "clear_terms3");
        // Both forms are stored, so a rule can look at the exact text as well as at the number.
        s.lastText = r.text(9);
        s.last = r.integer(9, "isLastStage");
        s.star1 = r.integer(10, "star_terms1_no");
        s.star2 = r.integer(11, "star_terms2_no");
        s.star3 = r.integer(12, "star_terms3_no");
        s.posX = r.integer(13, "pos_x");
        s.posY = r.integer(14, "pos_y");
        s.adjustY = r.integer(15, "adjust_y");
        s.limitBird = r.integer(16, "limitBird_no");
        s.helpTrap = r.integer(17, "help_trap_no");
        keepUnless(s.area == 0, "area_no reads 0", s, stages, kStages, report);
    });
    loadTable(dir, kTraps, 16, report, [&](const CsvRow& row, RowReader& r) {
        TrapRow t;
        t.line = row.line;
        t.name = r.text(1);
        t.type = r.integer(2, "type");
        t.rank = r.integer(3, "rank");
        t.level = r.integer(4, "level");
        t.price = r.integer(5, "price");
        t.about = r.text(6);
        t.startX = r.real(7, "start_x");
        t.startY = r.real(8, "start_y");
        t.angle = r.integer(9, "angle");
        t.reduceTime = r.real(10, "reduce_time");
        t.areaX = r.real(11, "area_x");
        t.areaY = r.real(12, "area_y");
        t.scale = r.real(13, "scale");
        t.restitution = r.real(14, "restitution");
        t.weight = r.real(15, "weight");
        // The number is taken before the row is known to be kept, and a dropped row does not use
        // it up. If the third row has type 0, the fourth row becomes trap 3. trap() relies on this
        // unbroken numbering.
        t.no = static_cast<int>(traps.size()) + 1;
        keepUnless(t.type == 0, "type reads 0", t, traps, kTraps, report);
    });
    loadTable(dir, kFoods, 4, report, [&](const CsvRow& row, RowReader& r) {
        FoodRow f;
        f.line = row.line;
        f.name = r.text(1);
        f.price = r.integer(2, "price");
        f.about = r.text(3);
        // Numbered like the traps: a row without a name is dropped and the next one takes its
        // number.
        f.no = static_cast<int>(foods.size()) + 1;
        keepUnless(f.name.empty(), "empty name", f, foods, kFoods, report);
    });
    loadTable(dir, kLevels, 4, report, [&](const CsvRow& row, RowReader& r) {
        LevelRow l;
        l.line = row.line;
        l.level = r.integer(0, "level");
        l.exp = r.integer(1, "exp");
        l.doTrapSum = r.integer(2, "do_trap_sum");
        l.gachaLevel = r.integer(3, "gacha_level");
        keepUnless(l.level == 0, "level reads 0", l, levels, kLevels, report);
    });
    loadTable(dir, kPrizes, 8, report, [&](const CsvRow& row, RowReader& r) {
        PrizeRow p;
        p.line = row.line;
        p.name = r.text(1);
        p.level = r.integer(2, "level");
        p.rank = r.integer(3, "rank");
        p.category = r.text(4);
        p.categoryNo = r.integer(5, "category_no");
        p.sum = r.integer(6, "prize_sum");
        p.about = r.text(7);
        // The prize rules index the vector with this number minus 1, so it must keep matching the
        // position.
        p.no = static_cast<int>(prizes.size()) + 1;
        keepUnless(p.name.empty(), "empty name", p, prizes, kPrizes, report);
    });
    loadTable(dir, kBlocks, 6, report, [&](const CsvRow& row, RowReader& r) {
        BlockRow b;
        b.line = row.line;
        b.area = r.integer(0, "area_no");
        b.stage = r.integer(1, "stage_no");
        b.ngTrap = r.text(2);
        b.kinds = r.list(3, "block_type");
        b.xs = r.list(4, "block_x_arr");
        b.ys = r.list(5, "block_y_arr");
        keepUnless(b.area == 0, "area_no reads 0", b, blocks, kBlocks, report);
    });
}

// Birds carry their own numbers, which may have gaps such as the one before 89, so the rows are
// searched. For a repeated number the first row is returned.
const BirdKind* MasterData::bird(int no) const {
    for (const auto& b : birds)
        if (b.no == no) return &b;
    return nullptr;
}

const TrapRow* MasterData::trap(int no) const {
    // Trap n sits at index n - 1, so no search is needed. Zero, negative and too large numbers
    // give null.
    return no >= 1 && no <= static_cast<int>(traps.size()) ? &traps[no - 1] : nullptr;
}

// Stages come back in file order, and an area without stages gives an empty list.
std::vector<const StageRow*> MasterData::area(int area) const {
    std::vector<const StageRow*> rows;
    for (const auto& s : stages)
        if (s.area == area) rows.push_back(&s);
    return rows;
}

// The first row with this area and stage is returned, or null when there is none.
const StageRow* MasterData::stage(int area, int stage) const {
    for (const auto& s : stages)
        if (s.area == area && s.stage == stage) return &s;
    return nullptr;
}

// Null means that the table holds no row for this stage, so callers must test the result.
const BlockRow* MasterData::block(int area, int stage) const {
    for (const auto& b : blocks)
        if (b.area == area && b.stage == stage) return &b;
    return nullptr;
}

}  // namespace contentcheck
