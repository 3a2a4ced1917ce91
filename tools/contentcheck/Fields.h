#pragma once

#include <optional>
#include <string>
#include <vector>

// Strict readers for the texts inside one field. The game itself reads numbers
// leniently (atoi/strtod), so anything these reject would be read differently
// from what the author meant.
namespace contentcheck::fields {

// Cuts at every separator: empty pieces between separators kept, nothing after
// a final separator, no pieces for an empty text.
std::vector<std::string> split(const std::string& text, char separator);

std::optional<int> integer(const std::string& text);
std::optional<double> real(const std::string& text);

// A list of integers separated by single spaces; nullopt when malformed.
// An empty text is an empty list.
std::optional<std::vector<int>> intList(const std::string& text);

bool contains(const std::vector<int>& list, int value);

}  // namespace contentcheck::fields
