#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/CsvTable.h"

// Strict readers for the texts inside one field. The game itself reads numbers
// leniently (atoi/strtod), so anything these reject would be read differently
// from what the author meant.
namespace contentcheck::fields {

using common::split;

std::optional<int> integer(const std::string& text);
std::optional<double> real(const std::string& text);

// A list of integers separated by single spaces; nullopt when malformed.
// An empty text is an empty list.
std::optional<std::vector<int>> intList(const std::string& text);

bool contains(const std::vector<int>& list, int value);

}  // namespace contentcheck::fields
