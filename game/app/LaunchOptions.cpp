/*
 * Turns the command line into a LaunchOptions in two passes. The loop in parse reads the arguments
 * from left to right and stops at the first bad one; the steps after it check how the options fit
 * together and fill in what was not given. An empty string or a scale of 0 stands for "not given",
 * which is why empty values are refused. When an option is repeated, the last one wins.
 */
#include "game/app/LaunchOptions.h"

#include <charconv>
#include <filesystem>

namespace {

constexpr const char* kDefaultServer = "http://127.0.0.1:8080/";
constexpr float kMaxScale = 8;

// The whole text must be a number: for "2x" the conversion stops at the "x", so ptr is not end and
// the text is refused. The range test also turns away "nan", which fails every comparison, and
// "inf". std::from_chars ignores the locale, so the decimal sign is always a point.
bool parseScale(const std::string& text, float& scale) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, scale);
    return ec == std::errc() && ptr == end && scale > 0 && scale <= kMaxScale;
}

std::string defaultResourceDir(const std::string& exeDir) {
    std::error_code error;
    const std::string installed = exeDir + "/../share/birds";
    // With the error_code overload a folder that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::is_directory(installed, error)) return installed;
    return exeDir + "/../content/client";
}

}  // namespace

// The defaults are written out here as text, so a change to kDefaultServer, defaultResourceDir or
// the data folder chosen in parse has to be repeated here.
std::string LaunchOptions::usage() {
    return "usage: birds [--server URL] [--data-dir DIR] [--resources DIR] [--scale N] [--fullscreen]\n"
           "             [--headless] [--scenario FILE] [--verbose] [--version] [--help]\n"
           "  --server URL     game server base address (default http://127.0.0.1:8080/)\n"
           "  --data-dir DIR   where the database, settings and downloads live\n"
           "                   (default $XDG_DATA_HOME/birds, else ~/.local/share/birds)\n"
           "  --resources DIR  the shipped pictures and sounds (default <program dir>/../share/birds,\n"
           "                   else <program dir>/../content/client)\n"
           "  --scale N        window size = 320 x 568 times N (default: the size and place the\n"
           "                   window was left at, else the largest whole N that fits the screen)\n"
           "  --fullscreen     start in full screen (F11 toggles)\n"
           "  --headless       no window; needs --scenario\n"
           "  --scenario FILE  run a text scenario headless and exit with its result\n"
           "  --verbose        every log line on standard error (the log file \"birds.log\" in the data\n"
           "                   folder has them anyway); otherwise only warnings\n"
           "  --version        the version\n"
           "exit status: 0 ok, 1 a scenario expectation failed, 2 bad usage or scenario, 3 start-up\n"
           "failure (no display, the game already running on the data folder, unusable data or resources)\n";
}

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args,
                                                  const std::optional<std::string>& xdgDataHome,
                                                  const std::optional<std::string>& home,
                                                  const std::string& exeDir, std::string& error) {
    LaunchOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the current one and moves i past it, so that the loop does not
        // read the value as an option. It captures i by reference for that reason.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--server") {
            if (!value(options.serverUrl)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--resources") {
            if (!value(options.resourceDir)) return std::nullopt;
        } else if (arg == "--scale") {
            std::string text;
            if (!value(text)) return std::nullopt;
            if (!parseScale(text, options.scale)) {
                // The 8 repeats kMaxScale; change both together.
                error = "--scale needs a number above 0 and at most 8";
                return std::nullopt;
            }
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scenario") {
            if (!value(options.scenario)) return std::nullopt;
        } else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
    }
    // Leaves before the checks below, so "--help" works without HOME and next to a lone
    // "--headless". The folders and the server may still be empty in this result. An unknown
    // argument has already failed in the loop.
    if (options.help || options.version) return options;
    // Must come before the next test: a scenario implies headless, so what remains to refuse is
    // "--headless" on its own.
    if (!options.scenario.empty()) options.headless = true;
    if (options.headless && options.scenario.empty()) {
        error = "--headless needs --scenario";
        return std::nullopt;
    }
    if (options.serverUrl.empty()) options.serverUrl = kDefaultServer;
    // rfind with position 0 can match at the very start alone, which makes it a prefix test. It is
    // case-sensitive.
    if (options.serverUrl.rfind("http://", 0) != 0 && options.serverUrl.rfind("https://", 0) != 0) {
        error = "--server needs an http:// or https:// address";
        return std::nullopt;
    }
    if (options.serverUrl.back() != '/') options.serverUrl += '/';
    if (options.dataDir.empty()) {
        // A relative XDG_DATA_HOME is passed over as if it were unset, and HOME decides.
        if (xdgDataHome && !xdgDataHome->empty() && (*xdgDataHome)[0] == '/') {
            options.dataDir = *xdgDataHome + "/birds";
        } else if (home && !home->empty()) {
            options.dataDir = *home + "/.local/share/birds";
        } else {
            error = "no data folder: set HOME or XDG_DATA_HOME, or give --data-dir";
            return std::nullopt;
        }
    }
    if (options.resourceDir.empty()) options.resourceDir = defaultResourceDir(exeDir);
    return options;
}
