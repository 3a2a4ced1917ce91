#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/contentcheck/CsvFile.h"
#include "tools/contentcheck/Report.h"

namespace contentcheck {

// Reads the fields of one row by column, reporting every field that the game
// would misread. ok() tells whether all reads so far succeeded.
class RowReader {
public:
    RowReader(const std::string& file, const CsvRow& row, Report& report)
        : file_(file), row_(row), report_(report) {}

    int integer(size_t column, const char* what);
    double real(size_t column, const char* what);
    std::string text(size_t column) const;
    std::vector<int> list(size_t column, const char* what);
    bool ok() const { return ok_; }

private:
    void fail(const char* what, const std::string& problem);
    // The read value, or after reporting that the field is not `expected`, the empty one.
    template <class T>
    T checked(std::optional<T> value, size_t column, const char* what, const char* expected);

    std::string file_;
    const CsvRow& row_;
    Report& report_;
    bool ok_ = true;
};

}  // namespace contentcheck
