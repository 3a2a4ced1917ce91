#pragma once

#include <string>

// The nickname rules of registration and of the nickname change.
class NicknameRules {
public:
    static constexpr int kOk = 0;
    static constexpr int kEmpty = 80;
    static constexpr int kTooLong = 81;
    static constexpr int kBadCharacter = 82;
    static constexpr int kMaxCharacters = 10;

    // kOk, or the error code of the first rule the name breaks.
    static int check(const std::string& nickname);
};
