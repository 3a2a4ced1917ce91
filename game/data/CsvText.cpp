/*
 * Cuts text into rows of fields; a text without a second line gives none.
 */
#include "game/data/CsvText.h"

#include "game/data/Util.h"

TextRows CsvText::rows(const std::string& text) {
    TextRows rows;
    std::vector<std::string> lines = Util::split(text, '\r');
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(Util::split(lines[i], ','));
    return rows;
}
