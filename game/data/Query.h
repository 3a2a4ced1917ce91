#pragma once

#include <string>
#include <string_view>

#include "game/data/Database.h"
#include "game/data/Rows.h"

// One run of a fixed statement on the shared connection: bind by position, step, read, and hand the
// statement back (reset, bindings cleared) when the query goes out of scope. A statement that could
// not be had makes every call a no-op, so callers get their empty results without checks.
class Query {
public:
    explicit Query(std::string_view sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool valid() const { return lease_.stmt != nullptr; }

    // Binds the next parameter: integers as 32-bit integers, reals as doubles, texts as copies.
    Query& bind(int value);
    Query& bind(double value);
    Query& bind(const std::string& value);

    // Steps once; true while a row is ready. A failed step leaves one log line and ends the query.
    bool next();
    // Steps until the statement reports no further row.
    void run();

    int intAt(int column) const;
    double realAt(int column) const;
    std::string textAt(int column) const;

    // The current row as texts; kinds gives one letter per column: 'i' integer ("%d"), 'r' real
    // ("%f"), 't' text as stored (null reads as "").
    TextRow textRow(std::string_view kinds) const;
    IntRow intRow(int columns) const;

    // The last remaining row, or `none` without one.
    TextRow lastTextRow(std::string_view kinds, TextRow none = {});
    // Every remaining row.
    TextRows textRows(std::string_view kinds);
    IntRows intRows(int columns);
    // The integer in the first column of the first row; 0 without a row.
    int firstInt();

private:
    Database::Lease lease_;
    int param_ = 1;
    bool done_ = false;
};
