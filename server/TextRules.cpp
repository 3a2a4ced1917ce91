/*
 * Checks request texts and hands back the normalized value, or nothing when a rule is broken.
 * checkedNickname builds on isCleanUtf8; isTrivialOwnerKey expects the output of
 * normalizedOwnerKey, since it compares characters exactly and would see "a" and "A" as different.
 */
#include "server/TextRules.h"

#include <cstring>

#include "common/Utf8.h"

namespace TextRules {

bool isCleanUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const common::utf8::Character c = common::utf8::characterAt(text, i);
        // C1 control characters are as unwelcome as C0 ones.
        if (!c.valid || c.codePoint < 0x20 || c.codePoint == 0x7F ||
            (c.codePoint >= 0x80 && c.codePoint <= 0x9F))
            return false;
        i += c.length;
    }
    return true;
}

std::optional<int64_t> parseInteger(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    size_t digits = text.size() - i;
    // Eighteen digits stay below 10^18, so value cannot overflow int64_t, which reaches about 9.2
    // * 10^18. Leading zeros count toward the limit, and a lone "-" has no digits.
    if (digits == 0 || digits > 18) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::optional<std::string> checkedNickname(const std::string& raw) {
    std::string name = raw;
    // The mark goes before the empty check, so a name made of nothing else is refused.
    if (name.rfind("\xEF\xBB\xBF", 0) == 0) name.erase(0, 3);
    if (name.empty() || !isCleanUtf8(name)) return std::nullopt;
    // Bytes from 0x80 up belong to multi-byte characters and are skipped. strchr would also match
    // a zero byte, but isCleanUtf8 has refused those already.
    for (unsigned char c : name)
        if (c < 0x80 && std::strchr("%;:'\"?&!,", static_cast<char>(c)) != nullptr) return std::nullopt;
    if (common::utf8::countCharacters(name) > 10) return std::nullopt;
    return name;
}

std::optional<std::string> normalizedOwnerKey(const std::string& raw) {
    if (raw.size() != 32) return std::nullopt;
    std::string key = raw;
    for (char& c : key) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    return key;
}

bool isTrivialOwnerKey(const std::string& normalized) {
    return normalized.find_first_not_of(normalized.empty() ? '\0' : normalized[0]) == std::string::npos;
}

}  // namespace TextRules
