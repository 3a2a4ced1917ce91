#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of the `birds` program.
struct LaunchOptions {
    std::string serverUrl;
    std::string dataDir;
    std::string resourceDir;
    float scale = 1.0f;
    bool fullscreen = false;
    bool headless = false;
    std::string scenario;
    bool help = false;

    // nullopt with `error` filled when the line cannot be used. `env` looks up environment variables
    // and `exeDir` is the folder of the program, for the defaults of --data-dir and --resources.
    static std::optional<LaunchOptions> parse(const std::vector<std::string>& args,
                                              const std::optional<std::string>& xdgDataHome,
                                              const std::optional<std::string>& home,
                                              const std::string& exeDir, std::string& error);
    static std::string usage();
};
