#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Checks on the texts that requests carry.
namespace TextRules {

// Valid UTF-8 (no overlong forms, no surrogates) and no C0 control character or DEL.
bool isCleanUtf8(const std::string& text);

// Optional '-', then 1..18 digits; nothing else.
std::optional<int64_t> parseInteger(const std::string& text);

// The nickname with a leading byte-order mark removed, when it passes the registration rules:
// not empty, at most 10 code points, none of % ; : ' " ? & ! , and clean UTF-8.
std::optional<std::string> checkedNickname(const std::string& raw);

// The owner key the client made: exactly 32 hex digits (128 bits). Returned in lower case.
std::optional<std::string> normalizedOwnerKey(const std::string& raw);

// A key anyone could guess: one digit repeated (all zeros included). Refused when an owner registers.
bool isTrivialOwnerKey(const std::string& normalized);

}  // namespace TextRules
