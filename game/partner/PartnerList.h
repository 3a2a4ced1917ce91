#pragma once

#include <optional>
#include <string>
#include <vector>

// The partner-list answer: a JSON array (or object) whose children are partner apps. Pure functions.
class PartnerList {
public:
    struct Entry {
        std::string packagename;
        std::string appId;
    };
    // Nothing when the text is no JSON or its root holds no children (a number, a text, null); members
    // that are absent or not texts read as "", children that are no objects as two empty members.
    static std::optional<std::vector<Entry>> parse(const std::string& text);
};
