#include "tools/contentcheck/RowReader.h"

#include "tools/contentcheck/Fields.h"

namespace contentcheck {

void RowReader::fail(const char* what, const std::string& problem) {
    ok_ = false;
    report_.fail(file_, row_.line, std::string(what) + ": " + problem);
}

std::string RowReader::text(size_t column) const {
    return column < row_.fields.size() ? row_.fields[column] : std::string();
}

int RowReader::integer(size_t column, const char* what) {
    const auto value = fields::integer(text(column));
    if (!value) {
        fail(what, "\"" + text(column) + "\" is not a whole number");
        return 0;
    }
    return *value;
}

double RowReader::real(size_t column, const char* what) {
    const auto value = fields::real(text(column));
    if (!value) {
        fail(what, "\"" + text(column) + "\" is not a number");
        return 0;
    }
    return *value;
}

std::vector<int> RowReader::list(size_t column, const char* what) {
    const auto values = fields::intList(text(column));
    if (!values) {
        fail(what, "\"" + text(column) + "\" is not a list of numbers separated by single spaces");
        return {};
    }
    return *values;
}

}  // namespace contentcheck
