#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// A program run to its end with its standard output and error kept apart.
struct ProgramRun {
    int status = -1;  // exit status, -1 when killed or not started
    std::string out;
    std::string err;
};

// Runs BIRDS_BIN_DIR/`program` with `args`; `env` sets (or, with an empty value, removes) variables.
// DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are removed unless `env` names them.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {});
