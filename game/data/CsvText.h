#pragma once

#include <string>

#include "game/data/Rows.h"

// The text format of the master and resource files: lines end at carriage returns only (a line feed
// after one stays at the start of the next line), the first line is a header, fields are cut at
// commas without quoting and an empty field after a final comma does not count.
class CsvText {
public:
    // The field lists of every line after the header, in file order.
    static TextRows rows(const std::string& text);
};
