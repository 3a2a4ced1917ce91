#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The desktop stand-in for the analytics service: one JSON object per line in "analytics.jsonl" of
// the data folder.
class AnalyticsLog {
public:
    // Appends {"time": epoch seconds, "call": call, "value": value}; false (one log line) on failure.
    static bool append(const std::string& call, const nlohmann::json& value);
};
