// The master-file import into the game database. The first byte picks the file (and whether short
// lines fail it); the rest is the file. A failed import leaves table, mark and digest as they were; a
// successful one marks the file stored with this text's digest, and importing it again gives the same
// table: never a half-filled table.
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/SettingsStore.h"
#include "game/data/ContentDigests.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/MasterImport.h"
#include "game/data/Util.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

struct MasterFile {
    const char* name;
    const char* table;
};
const MasterFile kFiles[] = {{"bird_kinds.csv", "bird_about"}, {"stage.csv", "stage_about"},
                             {"trap.csv", "trap_about"},       {"food.csv", "food_about"},
                             {"level.csv", "level_about"},     {"gacha_prize.csv", "prize_about"},
                             {"block.csv", "block_about"}};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

// Every row of the query as text.
std::string snapshot(sqlite3* db, const std::string& sql) {
    std::string out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return "<no table>";
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            out += text ? reinterpret_cast<const char*>(text) : "<null>";
            out += '\x1f';
        }
        out += '\n';
    }
    sqlite3_finalize(stmt);
    return out;
}

struct State {
    std::string table, mark;
};

class GameData {
public:
    GameData() : folder_("birds-fuzz-import") {
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::instance().setWritablePath(folder_.path());
        engine::SettingsStore::instance().open(folder_.path() + "settings.plist");
        engine::Clock::instance().fixAtLocal("2016-09-06 12:00:00");
        Util::init_app();
        Util::init_fileDL();
        // Made on first use: made here, so a failed first import has nothing of its own to undo.
        ContentDigests::find(1);
        for (size_t i = 0; i < kFileCount; ++i) DB::regdlData(fileno(i), kFiles[i].name, 3, 1);
        // What is on disk, read through a connection of its own rather than the game's.
        const std::string db = folder_.path() + Database::kFileName;
        FUZZ_CHECK(sqlite3_open_v2(db.c_str(), &observer_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
    }
    ~GameData() {
        sqlite3_close(observer_);
        Database::instance().close();
        engine::SettingsStore::instance().close();
    }
    static int fileno(size_t index) { return static_cast<int>(index) + 1; }
    void write(size_t index, const char* data, size_t size) const {
        folder_.write(kFiles[index].name, data, size);
    }
    State state(size_t index) const {
        const std::string n = std::to_string(fileno(index));
        return {snapshot(observer_, std::string("SELECT * FROM ") + kFiles[index].table + " ORDER BY rowid"),
                snapshot(observer_,
                         "SELECT d.isDL, g.sha256, g.size FROM dl_data d LEFT JOIN dl_digest g ON "
                         "g.fileno = d.fileno WHERE d.fileno = " +
                             n)};
    }

private:
    FuzzFolder folder_;
    sqlite3* observer_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameData game;
    if (size == 0) return 0;
    const size_t index = data[0] % kFileCount;
    const bool wholeLines = (data[0] & 0x80) != 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::string bytes(text, size - 1);
    // Each input starts from a file that is not marked stored, as a fresh download would.
    DB::setisDLCheck(GameData::fileno(index), 0);
    const State before = game.state(index);
    game.write(index, text, size - 1);
    if (!MasterImport::run(GameData::fileno(index), kFiles[index].name, wholeLines)) {
        const State after = game.state(index);
        FUZZ_CHECK(after.table == before.table);
        FUZZ_CHECK(after.mark == before.mark);
        return 0;
    }
    const State imported = game.state(index);
    FUZZ_CHECK(imported.mark ==
               "1\x1f" + ContentDigests::sha256Hex(bytes) + '\x1f' + std::to_string(bytes.size()) + "\x1f\n");
    FUZZ_CHECK(MasterImport::run(GameData::fileno(index), kFiles[index].name, wholeLines));
    FUZZ_CHECK(game.state(index).table == imported.table);
    return 0;
}
