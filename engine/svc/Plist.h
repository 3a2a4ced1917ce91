#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDict = std::map<std::string, PlistValue>;

// One value of an XML property list. <data> and <date> are kept as their text.
struct PlistValue {
    std::variant<std::string, std::int64_t, double, bool, PlistArray, PlistDict> value;

    PlistValue() = default;
    PlistValue(std::string s) : value(std::move(s)) {}
    PlistValue(const char* s) : value(std::string(s)) {}
    PlistValue(std::int64_t i) : value(i) {}
    PlistValue(int i) : value(std::int64_t{i}) {}
    PlistValue(double d) : value(d) {}
    PlistValue(bool b) : value(b) {}
    PlistValue(PlistArray a) : value(std::move(a)) {}
    PlistValue(PlistDict d) : value(std::move(d)) {}

    bool isString() const { return std::holds_alternative<std::string>(value); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(value); }
    bool isReal() const { return std::holds_alternative<double>(value); }
    bool isBool() const { return std::holds_alternative<bool>(value); }
    bool isArray() const { return std::holds_alternative<PlistArray>(value); }
    bool isDict() const { return std::holds_alternative<PlistDict>(value); }

    // Lenient conversions: numbers and texts convert into each other, anything else gives the default
    // ("", 0, 0.0, false, empty array or dictionary).
    std::string asString() const;
    std::int64_t asInt() const;
    double asFloat() const;
    bool asBool() const;
    const PlistArray& asArray() const;
    const PlistDict& asDict() const;

    // The member of a dictionary, or nullptr when this is no dictionary or the key is missing.
    const PlistValue* get(const std::string& key) const;

    bool operator==(const PlistValue&) const = default;
};

// Reads an XML property list; nullopt (one log line) when it is malformed.
std::optional<PlistValue> parsePlist(const std::string& xml);
// Writes an XML property list 1.0 document.
std::string writePlist(const PlistValue& root);

}  // namespace engine
