/*
 * Measures what a window loop costs by running it on the calling thread while a second thread
 * samples the clocks and then ends the loop. The scene is built by the application once the loop
 * launches it.
 */
#include "WindowCost.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "engine/backend/DesktopWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

// Counts the CPU time of all threads in the process, so the share can exceed 1.
double cpuNow() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class SceneApp : public engine::Application {
public:
    explicit SceneApp(const std::function<engine::Scene*()>& makeScene) : makeScene_(makeScene) {}
    bool onLaunched() override {
        engine::Director::instance().runWithScene(makeScene_());
        return true;
    }
    void onEnteredBackground() override {}
    void onWillEnterForeground() override {}

private:
    const std::function<engine::Scene*()>& makeScene_;
};

}  // namespace

double windowCpuShare(const std::function<engine::Scene*()>& makeScene, double seconds) {
    using Clock = std::chrono::steady_clock;
    double share = 0;
    std::thread meter([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpu = cpuNow();
        const auto wall = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        share = (cpuNow() - cpu) / std::chrono::duration<double>(Clock::now() - wall).count();
        // The end is queued for the loop's own thread rather than called from this one.
        engine::Director::instance().runOnMainThread([] { engine::Director::instance().end(); });
    });
    engine::Director::instance().reset();
    SceneApp app(makeScene);
    engine::WindowOptions options;
    const int status = engine::DesktopWindow::run(app, options);
    // Joining first makes the share, written by the other thread without a lock, ready to read:
    // 0.6 CPU seconds over 3 gives 0.2.
    meter.join();
    return status == 0 ? share : -1;
}
