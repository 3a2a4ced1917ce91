#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The pairs of one request body "&k=v&k=v". Parsing is strict: a malformed body is refused as a whole.
class FormFields {
public:
    struct Limits {
        size_t maxPairs = 32;
        size_t maxKeyBytes = 32;
        size_t maxValueBytes = 256;
    };

    // Keys are [A-Za-z0-9_]+ and appear once; values decode %XX (two hex digits) and keep every other
    // byte as it stands, '+' included; decoded values must be valid UTF-8 without control characters.
    // An empty first pair (the leading "&") is allowed, no other empty pair is.
    static std::optional<FormFields> parse(const std::string& body, const Limits& limits);

    std::optional<std::string> text(const std::string& key) const;
    // Plain decimal with an optional minus sign, no blanks, within int64 range.
    std::optional<int64_t> integer(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;
};
