#pragma once

#include <string>
#include <vector>

// Query results: one list of texts (or integers) per row.
using TextRow = std::vector<std::string>;
using TextRows = std::vector<TextRow>;
using IntRow = std::vector<int>;
using IntRows = std::vector<IntRow>;
