#include "server/TextRules.h"

#include <cstring>

namespace TextRules {

bool isCleanUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static const uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        // C1 control characters are as unwelcome as C0 ones.
        if (cp >= 0x80 && cp <= 0x9F) return false;
        i += len;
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
    if (name.rfind("\xEF\xBB\xBF", 0) == 0) name.erase(0, 3);
    if (name.empty() || !isCleanUtf8(name)) return std::nullopt;
    size_t codePoints = 0;
    for (unsigned char c : name) {
        if ((c & 0xC0) != 0x80) ++codePoints;
        if (c < 0x80 && std::strchr("%;:'\"?&!,", static_cast<char>(c)) != nullptr) return std::nullopt;
    }
    if (codePoints > 10) return std::nullopt;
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
