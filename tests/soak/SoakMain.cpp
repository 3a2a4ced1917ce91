// The soak player.
//   soakbot [--days N] [--seed S | --seeds S1,S2,...] [--steps N] [--work DIR] [--keep] [--shots DIR]
//   soakbot --play --seed S --session K --steps N --data DIR --resources DIR --server URL
//           [--clock-shift SECONDS] [--server-faults] [--content-faults] [--disk-full] [--shots DIR]
//           [--file-size-limit] [--kill-at STEP:frames:N | STEP:commit:N]
// The first form soaks each seed (one after another) and exits 0 when no invariant broke; the second is
// one session of the robot player, which the first starts for itself.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/soak/SmallDisk.h"
#include "tests/soak/SoakController.h"
#include "tests/soak/SoakPlayer.h"

namespace {

std::string programPath() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : "soakbot";
}

std::vector<uint32_t> seedList(const std::string& text) {
    std::vector<uint32_t> seeds;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) seeds.push_back(static_cast<uint32_t>(std::strtoul(item.c_str(), nullptr, 10)));
    return seeds;
}

int usage() {
    std::fputs("usage: soakbot [--days N] [--seed S | --seeds S1,S2,...] [--steps N] [--work DIR] [--keep]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    PlayerOptions player;
    SoakOptions soakOptions;
    soakOptions.program = programPath();
    std::vector<uint32_t> seeds{1};
    bool play = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        auto value = [&] { return args[++i]; };
        if (a == "--play")
            play = true;
        else if (a == "--server-faults")
            player.serverFaults = true;
        else if (a == "--content-faults")
            player.contentFaults = true;
        else if (a == "--disk-full")
            player.diskFull = true;
        else if (a == "--file-size-limit")
            player.fileSizeLimit = true;
        else if (a == "--keep")
            soakOptions.keepWork = true;
        else if (!hasValue)
            return usage();
        else if (a == "--seed")
            seeds = seedList(value());
        else if (a == "--seeds")
            seeds = seedList(value());
        else if (a == "--days")
            soakOptions.days = std::atof(value().c_str());
        else if (a == "--steps")
            player.steps = soakOptions.stepsPerSession = std::atoi(value().c_str());
        else if (a == "--work")
            soakOptions.workDir = value();
        else if (a == "--session")
            player.session = std::atoi(value().c_str());
        else if (a == "--data")
            player.dataDir = value();
        else if (a == "--resources")
            player.resourceDir = value();
        else if (a == "--server")
            player.serverUrl = value();
        else if (a == "--shots")
            player.shotsDir = soakOptions.shotsDir = value();
        else if (a == "--clock-file")
            player.clockFile = value();
        else if (a == "--clock-shift")
            player.clockShift = std::atof(value().c_str());
        else if (a == "--kill-at") {
            player.killAt = KillPoint::parse(value());
            if (!player.killAt) return usage();
        } else
            return usage();
    }
    if (seeds.empty() || soakOptions.days <= 0 || soakOptions.stepsPerSession <= 0) return usage();
    if (play) {
        player.seed = seeds.front();
        return playSession(player);
    }
    // Before any thread starts: a full disk is then a small tmpfs only this program sees.
    std::string why;
    if (!SmallDisk::makeMountsPrivate(why))
        std::printf("soak: full disk as a file size limit: %s\n", why.c_str());
    int status = 0;
    for (uint32_t seed : seeds) {
        soakOptions.seed = seed;
        if (soak(soakOptions) != 0) status = 1;
    }
    return status;
}
