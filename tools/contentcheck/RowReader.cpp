/*
 * Turns the cells of one CSV row into typed values. Each typed read parses the cell from text()
 * with a fields helper, and checked() either unwraps the result or reports it through fail().
 */
#include "tools/contentcheck/RowReader.h"

#include "tools/contentcheck/Fields.h"

namespace contentcheck {

// Nothing sets ok_ back to true, so one bad field marks the whole row.
void RowReader::fail(const char* what, const std::string& problem) {
    ok_ = false;
    report_.fail(file_, row_.line, std::string(what) + ": " + problem);
}

// A column past the row's end reads as empty text.
std::string RowReader::text(size_t column) const {
    return column < row_.fields.size() ? row_.fields[column] : std::string();
}

template <class T>
T RowReader::checked(std::optional<T> value, size_t column, const char* what, const char* expected) {
    if (value) return *value;
    fail(what, "\"" + text(column) + "\" is not " + expected);
    return T{};
}

int RowReader::integer(size_t column, const char* what) {
    return checked(fields::integer(text(column)), column, what, "a whole number");
}

double RowReader::real(size_t column, const char* what) {
    return checked(fields::real(text(column)), column, what, "a number");
}

std::vector<int> RowReader::list(size_t column, const char* what) {
    return checked(fields::intList(text(column)), column, what,
                   "a list of numbers separated by single spaces");
}

}  // namespace contentcheck
