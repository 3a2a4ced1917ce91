#pragma once

#include <string>

class ScriptedServer;

// Answers of a healthy game server for a registered owner with nothing to download, the server time
// `offsetSeconds` away from the device's clock.
void answerHealthyChecks(ScriptedServer& server, double offsetSeconds = 0);
// The server's UTC time `offsetSeconds` from the device clock, as the time check answers it.
std::string serverTimeAnswer(double offsetSeconds);
// A registered owner whom the server has accepted, with an accepted policy, tables made and version
// current.
void makeRegisteredOwner(int ownerNo = 5);

constexpr const char* kTestOwnerKey = "0123456789abcdef0123456789abcdef";
