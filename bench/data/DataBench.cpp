// Cost of representative data operations against two baselines measured in the same run on the same
// file: the same statement prepared once and stepped on a raw connection (what the cached connection
// should come close to), and a connection opened, prepared, stepped, finalized and closed for every
// operation (what it replaces). Prints "ratio NAME VALUE" lines and the times behind them.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "game/data/Database.h"
#include "game/data/Util.h"

namespace {

constexpr int kRounds = 7;

// Columns as the game reads them: 'i' integer, 't' text.
TextRows readRows(sqlite3_stmt* stmt, const char* kinds) {
    TextRows rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        TextRow row;
        row.reserve(std::char_traits<char>::length(kinds));
        for (int i = 0; kinds[i] != 0; ++i) {
            if (kinds[i] == 'i') {
                row.push_back(std::to_string(sqlite3_column_int(stmt, i)));
            } else {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

IntRows readIntRows(sqlite3_stmt* stmt, int columns) {
    IntRows rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        IntRow row(columns);
        for (int i = 0; i < columns; ++i) row[i] = sqlite3_column_int(stmt, i);
        rows.push_back(std::move(row));
    }
    return rows;
}

// One operation written three ways; run(stmt) binds, steps and reads on a prepared statement.
struct Operation {
    const char* name;
    const char* sql;
    int count;
    std::function<void()> ours;
    std::function<void(sqlite3_stmt*)> run;
};

double secondsOf(const std::function<void()>& body, int count) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

size_t sink = 0;

void measure(const Operation& op, sqlite3* raw, const std::string& file) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(raw, op.sql, -1, &prepared, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", op.name, sqlite3_errmsg(raw));
        return;
    }
    auto rawOnce = [&] {
        op.run(prepared);
        sqlite3_reset(prepared);
    };
    auto literal = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, op.sql, -1, &stmt, nullptr);
        op.run(stmt);
        sqlite3_reset(stmt);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    };
    // Interleaved rounds, best of each, so that drift of the machine hits all three alike.
    double best[3] = {1e9, 1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        best[0] = std::min(best[0], secondsOf(op.ours, op.count));
        best[1] = std::min(best[1], secondsOf(rawOnce, op.count));
        best[2] = std::min(best[2], secondsOf(literal, op.count));
    }
    sqlite3_finalize(prepared);
    std::printf("time %s ours_us %.2f raw_prepared_once_us %.2f open_prepare_close_us %.2f\n", op.name,
                best[0] * 1e6, best[1] * 1e6, best[2] * 1e6);
    std::printf("ratio %s.ours_vs_raw %.3f\n", op.name, best[0] / best[1]);
    std::printf("ratio %s.open_prepare_close_vs_ours %.2f\n", op.name, best[2] / best[0]);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir =
        argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "birds-bench-XXXXXX").string();
    if (argc <= 1 && mkdtemp(dir.data()) == nullptr) return 1;
    std::filesystem::create_directories(dir);
    engine::FileUtils::instance().setWritablePath(dir);
    std::string file = engine::FileUtils::instance().getWritablePath() + Database::kFileName;
    std::filesystem::remove(file);

    Util::init_app();
    for (int i = 0; i < 20; ++i)
        Util::regData("2016-09-06 11:00:00", i % 7 + 1, 1, 1, i * 10, i * 5, i % 5 + 1);
    for (int i = 0; i < 40; ++i) Util::regData("2016-09-06 11:00:00", 3, 2, i % 10 + 1, 0, 0, 1);
    for (int i = 0; i < 12; ++i) Util::regItemData(i % 3 + 1, i % 4 + 1);

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;

    int position = 0;
    const Operation operations[] = {
        {"getAllBirdData",
         "SELECT no,date,arrival,type,area_no,pos_x,pos_y,body_size,past_minute,add_minute,isAlive "
         "FROM bird_data WHERE isAlive=1 AND area_no=? AND stage_no=?",
         3000, [] { sink += Util::getAllBirdData(1, 1).size(); },
         [](sqlite3_stmt* stmt) {
             sqlite3_bind_int(stmt, 1, 1);
             sqlite3_bind_int(stmt, 2, 1);
             sink += readRows(stmt, "ittiiiiiiii").size();
         }},
        {"getItemData",
         "SELECT no, item_type, item_no, area_no, stage_no, add_minute_sum, isSpecial FROM item_data WHERE "
         "item_type=?",
         5000, [] { sink += Util::getItemData(2).size(); },
         [](sqlite3_stmt* stmt) {
             sqlite3_bind_int(stmt, 1, 2);
             sink += readIntRows(stmt, 7).size();
         }},
        {"updateBirdPosition",
         "UPDATE bird_data SET date=datetime('now','localtime'), pos_x=?, pos_y=? WHERE no=?", 150,
         [&] {
             ++position;
             Util::updateBirdPosition(position % 20 + 1, position, position);
         },
         [&](sqlite3_stmt* stmt) {
             ++position;
             sqlite3_bind_int(stmt, 1, position);
             sqlite3_bind_int(stmt, 2, position);
             sqlite3_bind_int(stmt, 3, position % 20 + 1);
             sqlite3_step(stmt);
         }},
        {"regData",
         "INSERT INTO bird_data (date, arrival, type, area_no, stage_no, pos_x, pos_y, body_size, isAlive, "
         "isSuccess) values(datetime('now','localtime'),?,?,?,?,?,?,?,?,?)",
         150, [] { Util::regData("2016-09-06 11:00:00", 4, 3, 1, 10, 20, 2); },
         [](sqlite3_stmt* stmt) {
             static const std::string arrival = "2016-09-06 11:00:00";
             sqlite3_bind_text(stmt, 1, arrival.data(), static_cast<int>(arrival.size()), SQLITE_TRANSIENT);
             const int values[] = {4, 3, 1, 10, 20, 2, 1, 0};
             for (int i = 0; i < 8; ++i) sqlite3_bind_int(stmt, i + 2, values[i]);
             sqlite3_step(stmt);
         }},
    };
    for (const Operation& op : operations) measure(op, raw, file);

    sqlite3_close(raw);
    Database::instance().close();
    if (argc <= 1) std::filesystem::remove_all(dir);
    return sink == 0 ? 1 : 0;
}
