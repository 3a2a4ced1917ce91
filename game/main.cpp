// The `birds` program: the game in a window, or headless under a text scenario.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "engine/backend/DesktopWindow.h"
#include "engine/core/Director.h"
#include "engine/svc/InstanceLock.h"
#include "engine/svc/Log.h"
#include "engine/testing/Driver.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/app/GameSession.h"
#include "game/app/LaunchOptions.h"
#include "game/data/SettingsKeys.h"
#include "game/host/GameConfig.h"
#include "game/host/HostKeys.h"
#include "game/host/UrlOpener.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
// Also the exit code when a window run ends with any error; a headless run otherwise passes on the
// scenario's own result.
constexpr int kExitStartup = 3;
// The log file in the data folder; the previous one is kept beside it.
constexpr const char* kLogFile = "/birds.log";
// 1 << 20 is 1,048,576 bytes.
constexpr size_t kLogFileBytes = 1 << 20;
constexpr const char* kLockFile = "/birds.lock";

// Keeps an unset variable (nullopt) apart from one set to an empty text.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string programDir() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. An
    // executable at "/opt/birds/birds" gives "/opt/birds"; when the link cannot be read the
    // current folder is used.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string exe(path, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

// A fatal start-up message: on standard error, and in windowed mode also in a dialog, since a player who
// started the game from a menu never sees standard error.
int startupFailure(const std::string& error, bool windowed) {
    std::fprintf(stderr, "birds: %s\n", error.c_str());
    if (windowed) engine::DesktopWindow::showStartupError(AppDelegate::kWindowTitle, error);
    return kExitStartup;
}

int runHeadless(GameSession& session, const std::string& scenario) {
    // A scenario never opens a browser.
    UrlOpener::setProgram("");
    int rc;
    {
        // The inner block destroys the runner and then the driver before the session is asked
        // about its services.
        engine::testing::Driver driver;
        engine::testing::ScenarioRunner runner(driver, session);
        rc = runner.runFile(scenario, std::cerr);
    }
    // Failed services outrank the scenario's result: the exit code is 3 even when `rc` is 0.
    return session.servicesFailed() ? kExitStartup : rc;
}

int runWindow(GameSession& session, const LaunchOptions& options) {
    std::string error;
    // Services come first, so a failure here is reported before the game window is opened.
    if (!session.openServices(error)) return startupFailure(error, true);
    engine::WindowOptions window;
    window.title = AppDelegate::kWindowTitle;
    window.iconFile = options.resourceDir + "/" + AppDelegate::kWindowIcon;
    window.scale = options.scale;
    window.remembered = {HostKeys::windowX.get(), HostKeys::windowY.get(), HostKeys::windowWidth.get(),
                         HostKeys::windowHeight.get()};
    // The geometry is flushed at once, so it does not depend on a later save; the next run hands
    // it back through `remembered`.
    window.onClosed = [](const engine::WindowGeometry& g) {
        HostKeys::windowX.set(g.x);
        HostKeys::windowY.set(g.y);
        HostKeys::windowWidth.set(g.width);
        HostKeys::windowHeight.set(g.height);
        settings::flush();
    };
    window.fullscreen = options.fullscreen;
    int rc = engine::DesktopWindow::run(session.application(), window);
    // run() has returned by now. The session is shut down while the Director is still set up, and
    // the Director is reset after it.
    session.shutdown();
    engine::Director::instance().reset();
    if (rc == engine::DesktopWindow::kNoDisplay)
        std::fprintf(stderr, "birds: %s\n", engine::DesktopWindow::kNoDisplayMessage);
    return rc == 0 ? kExitOk : kExitStartup;
}

}  // namespace

// Help and version are answered before the display check, so they work on a machine without one.
// Each later step returns its own failure code, and the game runs from the last line, once the
// data folder is locked.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = LaunchOptions::parse(args, env("XDG_DATA_HOME"), env("HOME"), programDir(), error);
    if (!options) {
        std::fprintf(stderr, "birds: %s\n%s", error.c_str(), LaunchOptions::usage().c_str());
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(LaunchOptions::usage().c_str(), stdout);
        return kExitOk;
    }
    if (options->version) {
        std::puts("birds " BIRDS_VERSION);
        return kExitOk;
    }
    if (!options->headless && !engine::DesktopWindow::hasDisplay()) {
        std::fprintf(stderr, "birds: %s\n", engine::DesktopWindow::kNoDisplayMessage);
        return kExitStartup;
    }
    // The server address is set before the session is built, so whatever the session reads from
    // GameConfig is already final.
    GameConfig::configure(options->serverUrl);
    GameSession session(options->dataDir, options->resourceDir);
    bool windowed = !options->headless;
    // This runs before the lock is taken, hence also in a second copy that is about to be turned
    // away. Nothing in prepare() may count on having the data folder to itself.
    if (!session.prepare(error)) return startupFailure(error, windowed);
    // Two copies on one data folder would write one database and one settings file at once.
    engine::InstanceLock lock;
    // The lock is a local of main and so outlives the whole run; moved into a narrower scope, it
    // would be gone while the game still writes.
    switch (lock.acquire(options->dataDir + kLockFile, error)) {
        case engine::InstanceLock::Result::Acquired:
            break;
        case engine::InstanceLock::Result::HeldElsewhere:
            return startupFailure("the game is already running on " + options->dataDir, windowed);
        case engine::InstanceLock::Result::Failed:
            return startupFailure(error, windowed);
    }
    engine::setLogVerbose(options->verbose);
    // The log is opened after the lock is held, so a second copy does not disturb the log of the
    // running one. A failure is not fatal: the game goes on with standard error.
    if (!engine::openLogFile(options->dataDir + kLogFile, kLogFileBytes))
        engine::logWarning("log: cannot write %s%s; logging to standard error", options->dataDir.c_str(),
                           kLogFile);
    return options->headless ? runHeadless(session, options->scenario) : runWindow(session, *options);
}
