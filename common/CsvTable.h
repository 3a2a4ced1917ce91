#pragma once

#include <optional>
#include <string>
#include <vector>

namespace common {

// Cuts at every separator the way a stream line reader does: empty pieces between two separators kept,
// nothing after a final separator, no pieces for an empty text.
std::vector<std::string> split(const std::string& text, char separator);

// A table in the format of the master and resource files, read the way the game reads what it downloads:
// lines end at carriage returns only (a line feed after one stays at the start of the next line), the
// first line is the header, fields are cut at commas without quoting and an empty field after a final
// comma does not count. Tables the tools write for themselves end their lines in line feeds and name
// that line end instead.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;  // rows[i] is line i + 2 of the text

    // What a stricter reader reports: the game keeps these bytes inside its fields.
    bool hasLineFeed = false;
    bool hasCrLf = false;
    bool hasByteOrderMark = false;

    static CsvTable parse(const std::string& text, char lineEnd = '\r');
    // nullopt when the file cannot be read.
    static std::optional<CsvTable> read(const std::string& path, char lineEnd = '\r');
};

}  // namespace common
