/*
 * Runs one SQL statement from lease to release. The constructor borrows the statement from
 * Database, bind fills its parameters from left to right, next steps it, and the destructor gives
 * it back. The collecting methods are all loops over next, so they start at the current position
 * and use up the rows they read.
 */
#include "game/data/Query.h"

#include "engine/svc/Log.h"

Query::Query(std::string_view sql) : lease_(Database::instance().acquire(sql)) {}

Query::~Query() {
    Database::instance().release(lease_);
}

Query& Query::bind(int value) {
    if (valid()) sqlite3_bind_int(lease_.stmt, param_, value);
    ++param_;
    return *this;
}

Query& Query::bind(double value) {
    if (valid()) sqlite3_bind_double(lease_.stmt, param_, value);
    ++param_;
    return *this;
}

Query& Query::bind(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be gone
    // before the first step.
    if (valid())
        sqlite3_bind_text(lease_.stmt, param_, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    ++param_;
    return *this;
}

bool Query::next() {
    // done_ blocks any step after the end, because SQLite would otherwise restart a finished
    // statement and could run an insert twice.
    if (!valid() || done_) return false;
    int rc = sqlite3_step(lease_.stmt);
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(lease_.stmt);
        engine::logWarning("db: %s [%s]", sqlite3_errmsg(db), sqlite3_sql(lease_.stmt));
    }
    return false;
}

void Query::run() {
    while (next()) {
    }
}

int Query::intAt(int column) const {
    return sqlite3_column_int(lease_.stmt, column);
}

double Query::realAt(int column) const {
    return sqlite3_column_double(lease_.stmt, column);
}

std::string Query::textAt(int column) const {
    const unsigned char* text = sqlite3_column_text(lease_.stmt, column);
    if (text == nullptr) return {};
    // The byte count is asked for after the text, so it matches the UTF-8 form just returned.
    // Building from a length also keeps embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(lease_.stmt, column));
}

TextRow Query::textRow(std::string_view kinds) const {
    TextRow row;
    row.reserve(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        int column = static_cast<int>(i);
        switch (kinds[i]) {
            case 'i':
                row.push_back(std::to_string(intAt(column)));
                break;
            case 'r':
                row.push_back(std::to_string(realAt(column)));
                break;
            default:
                row.push_back(textAt(column));
                break;
        }
    }
    return row;
}

IntRow Query::intRow(int columns) const {
    IntRow row(columns);
    for (int i = 0; i < columns; ++i) row[i] = intAt(i);
    return row;
}

// Each row overwrites the fallback, so it comes back unchanged only when no row was left.
TextRow Query::lastTextRow(std::string_view kinds, TextRow none) {
    while (next()) none = textRow(kinds);
    return none;
}

TextRows Query::textRows(std::string_view kinds) {
    TextRows rows;
    while (next()) rows.push_back(textRow(kinds));
    return rows;
}

IntRows Query::intRows(int columns) {
    IntRows rows;
    while (next()) rows.push_back(intRow(columns));
    return rows;
}

int Query::firstInt() {
    int value = next() ? intAt(0) : 0;
    // Steps past the remaining rows, so the statement has finished before it is handed back.
    run();
    return value;
}
