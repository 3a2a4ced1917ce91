/*
 * Restarts the server process with a newly written config file, while the database in the same
 * folder is kept.
 */
#include "RealServer.h"

#include "tests/support/TempDir.h"

bool RealServer::start(const std::string& configText) {
    process_.stop();
    std::string config = folder_ + "server.conf";
    writeFile(config, configText);
    return process_.start({"--db", "sqlite:" + folder_ + "server.db", "--content",
                           std::string(BIRDS_CONTENT_DIR) + "/server", "--config", config});
}
