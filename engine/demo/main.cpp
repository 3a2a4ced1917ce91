// birds-demo [--headless] [--scenario FILE] [--scale N] [--fullscreen] [--version] [--help]
// Opens the engine's demo screen in a window, or runs a scenario file against it without one.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/backend/DesktopWindow.h"
#include "engine/demo/DemoApp.h"
#include "engine/demo/DemoHost.h"
#include "engine/testing/Driver.h"
#include "engine/testing/ScenarioRunner.h"

namespace {

constexpr const char* kUsage =
    "usage: birds-demo [--headless] [--scenario FILE] [--scale N] [--fullscreen] [--version] [--help]\n"
    "  The engine's demo screen in a window, or a text scenario run against it without one.\n"
    "  Exit status: 0 ok, 1 a scenario expectation failed, 2 bad usage or scenario, 3 no display.\n";

// Bad usage goes to stderr with status 2, while --help prints the same text to stdout and
// succeeds.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

// Options are read left to right, and --help, --version or a bad option ends the program at once,
// before anything later is looked at.
int main(int argc, char** argv) {
    bool headless = false;
    std::string scenario;
    engine::WindowOptions window;
    window.title = "Birds engine demo";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            // Joined at compile time, so BIRDS_VERSION must be defined as a string literal.
            std::puts("birds-demo " BIRDS_VERSION);
            return 0;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--scenario" && i + 1 < argc) {
            // The i + 1 < argc test keeps this read in bounds; an option given last without its
            // value falls through to usage().
            scenario = argv[++i];
        } else if (arg == "--scale" && i + 1 < argc) {
            window.scale = static_cast<float>(std::atof(argv[++i]));
        } else if (arg == "--fullscreen") {
            window.fullscreen = true;
        } else {
            return usage();
        }
    }
    // Naming a scenario is enough to run without a window; --headless need not be given, and the
    // window options are then ignored.
    if (!scenario.empty() || headless) {
        engine::testing::Driver driver;
        demo::DemoHost host;
        // Declared after the driver and host it is given, so it is destroyed before them.
        engine::testing::ScenarioRunner runner(driver, host);
        // With no scenario, a one-line script still launches and steps the demo as a quick start
        // check.
        if (scenario.empty()) return runner.runText("wait 1\n", std::cerr);
        return runner.runFile(scenario, std::cerr);
    }
    demo::DemoApp app;
    const int status = engine::DesktopWindow::run(app, window);
    if (status == engine::DesktopWindow::kNoDisplay)
        std::fprintf(stderr, "birds-demo: %s\n", engine::DesktopWindow::kNoDisplayMessage);
    // The window's status becomes the exit status, including the no-display one.
    return status;
}
