// Start-up to the title screen's first frame.
//   ratio first_frame_vs_sdl_baseline   `birds --headless` on a fresh data folder, from process start to the
//                                       end of a scenario that waits for the title screen's first frame /
//                                       a program that starts SDL, loads the title picture and presents
//                                       one frame
// Both are whole processes started the same way; each figure is the median of several runs.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 15;

std::string programDir() {
    return fs::canonical("/proc/self/exe").parent_path().string();
}

// Wall time of one run of the program; negative when it fails.
double timedRun(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string bin = programDir();
    const std::string resources = std::string(BIRDS_CONTENT_DIR) + "/client";
    char pattern[] = "/tmp/bench-startup-XXXXXX";
    const fs::path work = mkdtemp(pattern);
    const std::string scenario = (work / "title.scenario").string();
    std::ofstream(scenario) << "expect-scene IntroLayer\n";

    std::vector<double> game, baseline;
    for (int i = 0; i < kRuns; ++i) {
        const fs::path data = work / ("data" + std::to_string(i));
        fs::create_directories(data);
        // Nothing listens on port 9: the title screen's server request fails after its first frame.
        game.push_back(timedRun({bin + "/birds", "--headless", "--scenario", scenario, "--data-dir",
                                 data.string(), "--resources", resources, "--server", "http://127.0.0.1:9/"}));
        baseline.push_back(timedRun({bin + "/bench_startup_baseline", resources + "/hd/tittle01.png"}));
        if (game.back() < 0 || baseline.back() < 0) {
            std::fprintf(stderr, "bench_startup: run %d failed (game %s, baseline %s)\n", i,
                         game.back() < 0 ? "failed" : "ok", baseline.back() < 0 ? "failed" : "ok");
            return 1;
        }
    }
    fs::remove_all(work);
    const double g = median(game), b = median(baseline);
    std::printf("# first frame: birds %.1f ms, SDL baseline %.1f ms (medians of %d runs)\n", g * 1e3, b * 1e3,
                kRuns);
    std::printf("ratio first_frame_vs_sdl_baseline %.3f\n", g / b);
    return 0;
}
