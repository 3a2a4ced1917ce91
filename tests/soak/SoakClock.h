#pragma once

#include <ctime>
#include <string>

// The robot's game runs on a clock of its own (virtual time, hours let pass) while the server keeps
// real time. The player writes its game's time to a file at every step; the controller answers the
// game's time requests with it, as the server tells the time to a player whose device clock is right,
// and the next session's clock goes on from it, so that a seed replays on the same dates. Any thread,
// any process.
void writeGameTime(const std::string& file, std::time_t utc);
// 0 when the file is missing or unreadable.
std::time_t readGameTime(const std::string& file);
// The time answer "WEATHER,YYYY-MM-DD HH:MM:SS" (UTC) telling `utc` instead; other text unchanged.
std::string timeAnswerAt(const std::string& body, std::time_t utc);
