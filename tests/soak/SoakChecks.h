#pragma once

#include <string>
#include <vector>

#include "tests/soak/CoinLedger.h"
#include "tests/soak/UnitLedger.h"

// What must hold of a game data folder at every instant, whatever faults came before: the database
// passes its integrity check, no bird is both alive and caught and no stage holds two trap or two food
// units. Each broken rule is one line; none means
// all held. Reads through a connection of its own. Any thread.
std::vector<std::string> databaseViolations(const std::string& dataDir);

// The settings file as a restarted game would read it: it opens without falling back to its previous
// generation, and feathers and eggs are not negative; `coins` (when given) receives them. Opens the
// settings store of this process, so only for a process that runs no game.
std::vector<std::string> settingsFileViolations(const std::string& dataDir, Coins* coins = nullptr);

// The food and trap units of the database, in stock and placed (empty when there is no database).
Units databaseUnits(const std::string& dataDir);
