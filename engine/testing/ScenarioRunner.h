// Runs a text scenario against a program through the Driver: one command a line, '#' starts a
// comment. Arguments are separated by spaces; double quotes group one argument.
//
//   wait S                 S seconds of frames, the wall clock moving along
//   tap X Y                tap-node TAGPATH          drag X1 Y1 X2 Y2 S
//   key back               type TEXT                 set-clock "YYYY-MM-DD HH:MM:SS"
//   advance-clock S        (only the wall clock: time passing while the program is closed)
//   background / foreground   the life-cycle hooks
//   restart                ends the program as a player would and launches it on the same data
//   expect-scene NAME      the running scene's or its main layer's type name
//   expect-node TAGPATH    expect-no-node TAGPATH    expect-label TAGPATH TEXT
//   expect-setting KEY VALUE   (integer, bool or text value of the settings store)
//   expect-sql "SELECT ..." VALUE
//   screenshot FILE        dump-tree FILE (JSON)
//
// Main thread only.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/testing/Driver.h"
#include "engine/testing/ScenarioHost.h"

namespace engine::testing {

class ScenarioRunner {
public:
    enum ExitCode { kAllHeld = 0, kExpectationFailed = 1, kBadScenario = 2 };

    ScenarioRunner(Driver& driver, ScenarioHost& host) : driver_(driver), host_(host) {}
    // Launches the program, runs every line, shuts the program down. Problems go to `out`: the first
    // failed expectation (with its line number) or what is wrong with the file.
    int runFile(const std::string& path, std::ostream& out);
    int runText(const std::string& text, std::ostream& out);

    struct Command {
        int line;
        std::string name;
        std::vector<std::string> args;
    };

private:
    // "" when the command held, else the failure text.
    std::string execute(const Command& command);
    Driver& driver_;
    ScenarioHost& host_;
};

}  // namespace engine::testing
