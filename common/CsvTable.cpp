/*
 * Turns a whole text into a header and rows by splitting twice, first at line ends and then at
 * commas. Reading a file only loads its bytes and hands them on.
 */
#include "common/CsvTable.h"

#include <fstream>
#include <sstream>

namespace common {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // For "a,,b," the last step puts start at the text's size, so the pieces are "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

CsvTable CsvTable::parse(const std::string& text, char lineEnd) {
    CsvTable table;
    table.hasLineFeed = text.find('\n') != std::string::npos;
    table.hasCrLf = text.find("\r\n") != std::string::npos;
    // Searching backwards from position 0 tests only the very beginning.
    table.hasByteOrderMark = text.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::vector<std::string> lines = split(text, lineEnd);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            table.header = split(lines[i], ',');
        else
            table.rows.push_back(split(lines[i], ','));
    }
    return table;
}

std::optional<CsvTable> CsvTable::read(const std::string& path, char lineEnd) {
    // Binary mode keeps carriage returns untouched.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), lineEnd);
}

}  // namespace common
