#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/contentcheck/Report.h"

namespace common {
struct CsvTable;
}

namespace contentcheck {

// One data line of a file, with its 1-based line number for messages.
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

// A text table read the way the game reads it (common::CsvTable), with line numbers for messages.
class CsvFile {
public:
    static std::optional<CsvFile> read(const std::string& path);
    static CsvFile parse(const std::string& name, const std::string& text);
    // Reads dir/name for a rule; a missing or unreadable file, or one that starts with a byte-order
    // mark, is reported.
    static std::optional<CsvFile> open(const std::string& dir, const std::string& name, Report& report);
    // As open, for a table whose lines must end in a carriage return alone.
    static std::optional<CsvFile> openTable(const std::string& dir, const std::string& name, Report& report);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& header() const { return header_; }
    const std::vector<CsvRow>& rows() const { return rows_; }
    // True when the text holds a line feed directly after a carriage return,
    // which the reader would keep as the first character of the next line.
    bool hasCrLf() const { return hasCrLf_; }
    bool hasLineFeed() const { return hasLineFeed_; }

private:
    static CsvFile fromTable(const std::string& name, const common::CsvTable& table);

    std::string name_;
    std::vector<std::string> header_;
    std::vector<CsvRow> rows_;
    bool hasCrLf_ = false;
    bool hasLineFeed_ = false;
    bool hasByteOrderMark_ = false;
};

}  // namespace contentcheck
