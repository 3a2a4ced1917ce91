#pragma once

#include <optional>
#include <string>

#include "game/data/GachaOwed.h"

// The machine's draw rules, each a plain function over the seeded draws and the master rows.
namespace GachaDraws {

constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 3;
constexpr int kEggCount = 30;

// A machine level kept within 1..3 (one log line when it was not).
int clampLevel(int level);
// The kind (1..5) of refill egg `index` (0-based) at a machine level.
int eggKind(int level, int index);
// The spawn offset in pixels, one of the eleven.
int spawnOffset();
const char* rankLetter(int level);
const char* description(int level);
// A prize for an egg of `kind`: a row of that rank, with a second pick for most traps; lower ranks,
// then any rank, when the rank has none; nothing when the table has no row of the level at all.
std::optional<GachaOwed::Prize> drawPrize(int level, int kind);
// The shown name: "%s%d回分" for sums 2..10, the name alone otherwise.
std::string prizeName(const std::string& name, int sum);

}  // namespace GachaDraws
