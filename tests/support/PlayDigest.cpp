/*
 * Folds the end state of a play run into one 64-bit hash, returned as hex, so that two runs
 * compare as two short strings. A single hasher passes through the database tables, the settings
 * file and the field's nodes, in that fixed order. The hash depends on order, so reordering the
 * steps, tables or rows changes the digest of an unchanged state.
 */
#include "PlayDigest.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Node.h"
#include "game/app/GameSession.h"

namespace {

class Fnv {
public:
    // FNV-1a, one byte at a time; the bytes are read as unsigned so that values above 0x7f do not
    // sign-extend into the upper bits of the hash.
    void add(const std::string& text) {
        for (unsigned char c : text) hash_ = (hash_ ^ c) * 1099511628211ull;
        // A separator, so that "ab","c" and "a","bc" differ.
        hash_ = (hash_ ^ 0xff) * 1099511628211ull;
    }
    std::string hex() const {
        // Sixteen zero-padded hex digits and the terminator.
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
        return out;
    }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

std::vector<std::string> tables(sqlite3* db) {
    std::vector<std::string> names;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &stmt,
                       nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return names;
}

void addTables(const std::string& dbPath, Fnv& fnv) {
    sqlite3* db = nullptr;
    // Read-only, so a missing file is not created but counted as a fixed text. The handle needs
    // closing after a failed open too.
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        fnv.add("no database");
        return;
    }
    for (const std::string& table : tables(db)) {
        // What the data folder's content files are, with their modification times: no play state.
        if (table == "dl_digest") continue;
        fnv.add(table);
        sqlite3_stmt* stmt = nullptr;
        std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // A null goes in as "<null>" to stay apart from an empty text.
                const unsigned char* text = sqlite3_column_text(stmt, c);
                fnv.add(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

void addNodes(const engine::Node* field, Fnv& fnv) {
    if (!field) return;
    for (const engine::Node* child : field->getChildren()) {
        if (child->getTag() < 0) continue;
        // Positions count in hundredths: 12.346 goes in as 12.35.
        char line[96];
        std::snprintf(line, sizeof line, "%d %.2f %.2f", child->getTag(),
                      std::round(child->getPositionX() * 100) / 100,
                      std::round(child->getPositionY() * 100) / 100);
        fnv.add(line);
    }
}

}  // namespace

std::string playDigest(const std::string& dataFolder, const engine::Node* field) {
    Fnv fnv;
    addTables(dataFolder + "Birds.db", fnv);
    std::ifstream settings(dataFolder + GameSession::kSettingsFile);
    std::stringstream text;
    text << settings.rdbuf();
    // A missing settings file adds an empty text, the same as an empty file.
    fnv.add(text.str());
    addNodes(field, fnv);
    return fnv.hex();
}
