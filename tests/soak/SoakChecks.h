#pragma once

#include <string>
#include <vector>

// What must hold of a game data folder at every instant, whatever faults came before: the database
// passes its integrity check and no bird is both alive and caught. Each broken rule is one line; none means
// all held. Reads through a connection of its own. Any thread.
std::vector<std::string> databaseViolations(const std::string& dataDir);

// The settings file as a restarted game would read it: it opens without falling back to its previous
// generation, and feathers and eggs are not negative. Opens the settings store of this process, so
// only for a process that runs no game.
std::vector<std::string> settingsFileViolations(const std::string& dataDir);
