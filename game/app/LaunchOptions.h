#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of the `birds` program.
struct LaunchOptions {
    std::string serverUrl;
    std::string dataDir;
    std::string resourceDir;
    // 0: the window chooses (where the player left it, else the largest whole scale that fits).
    float scale = 0;
    bool fullscreen = false;
    bool headless = false;
    std::string scenario;
    bool help = false;
    bool version = false;
    // Every log line on standard error, not only warnings.
    bool verbose = false;

    // nullopt with `error` filled when the line cannot be used. `env` looks up environment variables
    // and `exeDir` is the folder of the program, for the defaults of --data-dir and --resources: the
    // installed "<exeDir>/../share/birds" when it is there, else the build's content beside the program.
    static std::optional<LaunchOptions> parse(const std::vector<std::string>& args,
                                              const std::optional<std::string>& xdgDataHome,
                                              const std::optional<std::string>& home,
                                              const std::string& exeDir, std::string& error);
    static std::string usage();
};
