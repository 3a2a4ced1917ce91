#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>

#include "RealServer.h"
#include "tests/support/TempDir.h"

namespace {

bool isPng(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[8] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == 8 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
}

}  // namespace

// The `birds` program headless against the real server, as scripts/play runs them together.
TEST(ProgramScenario, FirstStartScenarioReachesTheMapAndTakesItsScreenshots) {
    TempDir scratch("birds-play");
    const std::string& dir = scratch.path();
    {
        RealServer server(dir);
        // The rate limit stays on, but the headless run passes virtual time many times faster than a
        // player: the whole content download falls into one second, so the burst must outlast it.
        ASSERT_TRUE(server.start("rate_limit_burst = 1000\n"));
        std::string command = "cd '" + dir +
                              "' && '" BIRDS_GAME_BIN "' --headless --scenario '" BIRDS_SOURCE_DIR
                              "/tests/integration/first_start.scenario' --server '" +
                              server.url() + "' --data-dir '" + dir +
                              "data' --resources '" BIRDS_CONTENT_DIR "/client' > '" + dir + "game.log' 2>&1";
        int rc = std::system(command.c_str());
        EXPECT_EQ(rc, 0) << std::ifstream(dir + "game.log").rdbuf();
        for (const char* shot : {"terms.png", "nickname.png", "download.png", "title.png"})
            EXPECT_TRUE(isPng(dir + shot)) << shot;
    }
}
