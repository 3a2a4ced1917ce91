/*
 * Turns a parsed common::CsvTable into a CsvFile that knows its name and the line number of each
 * row. Both read and parse end in fromTable, while open and openTable add reports on top of read.
 */
#include "tools/contentcheck/CsvFile.h"

#include "common/CsvTable.h"

namespace contentcheck {

std::optional<CsvFile> CsvFile::read(const std::string& path) {
    const auto table = common::CsvTable::read(path);
    if (!table) return std::nullopt;
    // Only the part after the last slash is kept as the name: "data/a.csv" becomes "a.csv".
    const auto slash = path.find_last_of('/');
    return fromTable(slash == std::string::npos ? path : path.substr(slash + 1), *table);
}

std::optional<CsvFile> CsvFile::open(const std::string& dir, const std::string& name, Report& report) {
    auto file = read(dir + "/" + name);
    if (!file)
        report.fail(name, 0, "file is missing or unreadable");
    else if (file->hasByteOrderMark_)
        report.fail(name, 0, "starts with a byte-order mark, which the game keeps in the first header field");
    // A file with a byte-order mark is still returned, so its rows can be checked in the same run.
    return file;
}

std::optional<CsvFile> CsvFile::openTable(const std::string& dir, const std::string& name, Report& report) {
    auto file = open(dir, name, report);
    if (file && file->hasLineFeed())
        report.fail(name, 0, "holds line feeds; lines must end in a carriage return alone");
    return file;
}

CsvFile CsvFile::parse(const std::string& name, const std::string& text) {
    return fromTable(name, common::CsvTable::parse(text));
}

CsvFile CsvFile::fromTable(const std::string& name, const common::CsvTable& table) {
    CsvFile file;
    file.name_ = name;
    file.header_ = table.header;
    for (size_t i = 0; i < table.rows.size(); ++i)
        file.rows_.push_back({static_cast<int>(i + 2), table.rows[i]});
    file.hasLineFeed_ = table.hasLineFeed;
    file.hasCrLf_ = table.hasCrLf;
    file.hasByteOrderMark_ = table.hasByteOrderMark;
    return file;
}

}  // namespace contentcheck
