/*
 * Tests a nickname for emptiness, then length, then forbidden characters, and reports the first
 * failure.
 */
#include "game/net/NicknameRules.h"

#include "game/data/Util.h"

int NicknameRules::check(const std::string& nickname) {
    if (nickname.empty()) return kEmpty;
    // Counts characters, not bytes, so ten Japanese characters still fit.
    if (Util::strlen_utf8(nickname) > kMaxCharacters) return kTooLong;
    if (nickname.find_first_of("%;:'\"?&!,") != std::string::npos) return kBadCharacter;
    return kOk;
}
