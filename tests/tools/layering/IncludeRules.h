#pragma once

#include <string>
#include <vector>

// The include rules between the parts of the tree. A file is named by its path from the source root,
// with forward slashes.
namespace layering {

struct Breach {
    int line = 0;
    std::string include;
    std::string rule;
};

// Every include of `text` (the contents of `file`) that breaks a rule, in line order.
std::vector<Breach> breaches(const std::string& file, const std::string& text);

}  // namespace layering
