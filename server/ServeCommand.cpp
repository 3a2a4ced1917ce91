/*
 * Runs the server from parsed options to exit status. serve() first makes the cheap checks
 * (content, port), then blocks the stop signals, loads the settings, opens the storage and builds
 * the Server, and each failure ends the start with its own message or status. After listen() has
 * announced the address, runUntilStopped() holds the main thread in the frontend until a stop
 * signal makes it return.
 */
#include "server/ServeCommand.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "server/ContentCatalog.h"
#include "server/ExitCodes.h"
#include "server/GameService.h"
#include "server/HttpFrontend.h"
#include "server/LogFlusher.h"
#include "server/Metrics.h"
#include "server/OperatorEndpoints.h"
#include "server/PortProbe.h"
#include "server/RateLimiter.h"
#include "server/StartupSteps.h"
#include "server/StopSignals.h"

namespace {

std::string programDir() {
    char path[4096];
    // readlink() writes no terminating zero, so the string is built from the returned length. If
    // the link cannot be read, the current folder stands in.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    return std::filesystem::path(std::string(path, static_cast<size_t>(n))).parent_path().string();
}

bool hasManifest(const std::string& contentDir) {
    std::error_code noManifest;
    // With the error_code overload a path that cannot be examined counts as missing instead of
    // throwing.
    if (std::filesystem::is_regular_file(contentDir + "/manifest.csv", noManifest)) return true;
    std::fprintf(stderr, "birds-server: no content: %s/manifest.csv is missing (see --content)\n",
                 contentDir.c_str());
    return false;
}

bool portIsFree(const ServerOptions& options) {
    std::string error;
    // Only an early probe for a clearer message and exit status; the port can still be taken
    // before listen() binds it, which is why that failure is handled as well.
    if (!PortProbe::isTaken(options.host, options.port, error)) return true;
    std::fprintf(stderr, "birds-server: %s; is another birds-server running?\n", error.c_str());
    return false;
}

std::vector<std::string> countedEndpoints() {
    std::vector<std::string> endpoints = GameService::endpointNames();
    endpoints.insert(endpoints.end(), {"dl", "metrics", "healthz"});
    return endpoints;
}

// Everything that answers requests, each part built on the ones before it.
struct Server {
    Server(const ServerConfig& config, Storage& storage, const std::string& contentDir)
        : content(ContentCatalog::load(contentDir)),
          service(config, storage, content, [] { return std::time(nullptr); }),
          limiter(config.ratePerSecond, config.rateBurst),
          metrics(countedEndpoints()),
          operatorEndpoints(metrics, storage),
          frontend(config, service, content, limiter, metrics, operatorEndpoints) {}

    // Members are built in this order, whatever the initializer list says, and destroyed in
    // reverse, so the frontend goes before the parts it was given. Moving one above a part it
    // needs would pass on an object that is not built yet.
    ContentCatalog content;
    GameService service;
    RateLimiter limiter;
    Metrics metrics;
    OperatorEndpoints operatorEndpoints;
    HttpFrontend frontend;
};

// Binds the address and says so on the log's first line, which scripts and tests wait for.
bool listen(Server& server, const ServerOptions& options) {
    int port = server.frontend.bind(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "birds-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return false;
    }
    // Prints the port bind() returned, not the requested one, which may be 0 for any free port.
    std::printf("listening %s:%d\n", options.host.c_str(), port);
    for (const auto& line : server.content.loadNotes()) std::printf("%s\n", line.c_str());
    // Standard output is block-buffered by now and no flusher runs yet, so without this the line
    // would stay in the buffer.
    std::fflush(stdout);
    return true;
}

bool runUntilStopped(HttpFrontend& frontend, const StopSignals& stopSignals) {
    bool ok = false;
    {
        // Registered before run(), so that a signal arriving early still has a callback. Waiter
        // and flusher are both destroyed at the end of this block, before the last line is
        // printed.
        const StopSignals::Waiter waiter = stopSignals.callOnStop([&frontend] { frontend.stop(); });
        const LogFlusher flusher;
        ok = frontend.run();
    }
    std::printf("stopped\n");
    return ok;
}

}  // namespace

int serve(ServerOptions options) {
    if (options.contentDir.empty()) options.contentDir = ServerOptions::defaultContentDir(programDir());
    if (!hasManifest(options.contentDir)) return kExitFailure;
    if (!portIsFree(options)) return kExitPortTaken;
    // Before any thread starts (storage, HTTP workers), so that they all inherit the block.
    const StopSignals stopSignals;
    // Written in blocks; the log flusher shows them a few times a second.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);

    const std::optional<ServerConfig> config = loadConfig(options);
    if (!config) return kExitUsage;
    const std::unique_ptr<Storage> storage = openStorage(options, *config);
    if (!storage) return kExitFailure;
    // Declared after the storage it uses, so it is destroyed first.
    Server server(*config, *storage, options.contentDir);
    if (!listen(server, options)) return kExitFailure;
    return runUntilStopped(server.frontend, stopSignals) ? kExitOk : kExitFailure;
}
