/*
 * Cuts a request body at each "&" and each pair at its first "=", decodes the values and keeps the
 * pairs in a map, giving no object at all when one pair breaks a rule. The getters then read that
 * map; a number is parsed from its text only when asked for, so a bad number fails in integer()
 * and not in parse().
 */
#include "server/FormFields.h"

#include "server/TextRules.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::optional<std::string> decodeValue(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out.push_back(raw[i]);
            continue;
        }
        // Both digits must lie inside the value: in "%4" i + 2 is 2, not below the size 2, so it
        // is refused, while "%41" passes and gives "A".
        if (i + 2 >= raw.size()) return std::nullopt;
        int hi = hexValue(raw[i + 1]);
        int lo = hexValue(raw[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

}  // namespace

std::optional<FormFields> FormFields::parse(const std::string& body, const Limits& limits) {
    FormFields fields;
    // A lone "&" would otherwise split into two empty pairs, and the second is refused.
    if (body.empty() || body == "&") return fields;
    size_t start = 0;
    size_t index = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string_view pair(body.data() + start, end - start);
        bool isLast = end == body.size();
        if (pair.empty()) {
            // Only the leading "&" leaves an empty pair behind.
            if (index != 0) return std::nullopt;
        } else {
            size_t eq = pair.find('=');
            if (eq == std::string_view::npos || eq == 0 || eq > limits.maxKeyBytes) return std::nullopt;
            std::string key(pair.substr(0, eq));
            for (char c : key)
                if (!isKeyChar(c)) return std::nullopt;
            std::string_view raw = pair.substr(eq + 1);
            // A decoded byte takes at most three raw ones, so with a limit of 256 more than 768
            // raw bytes cannot fit and are not decoded.
            if (raw.size() > limits.maxValueBytes * 3) return std::nullopt;
            auto value = decodeValue(raw);
            if (!value || value->size() > limits.maxValueBytes || !TextRules::isCleanUtf8(*value))
                return std::nullopt;
            // emplace() would silently keep the first value of a repeated key.
            if (fields.values_.count(key)) return std::nullopt;
            if (fields.values_.size() >= limits.maxPairs) return std::nullopt;
            fields.values_.emplace(std::move(key), std::move(*value));
        }
        ++index;
        if (isLast) break;
        start = end + 1;
    }
    return fields;
}

std::optional<std::string> FormFields::text(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<int64_t> FormFields::integer(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return TextRules::parseInteger(it->second);
}
