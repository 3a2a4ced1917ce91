// Cost of building the area view of area 1 (10 unlocked stages, each with a trap and food, and the
// event stage) from the database, against the 60 Hz frame budget and against the bare reads of the
// same rows measured in this run. Prints "ratio NAME VALUE" lines and the times behind them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "BenchFolder.h"
#include "engine/core/Scene.h"
#include "engine/svc/SettingsStore.h"
#include "engine/testing/Driver.h"
#include "game/app/SceneMakers.h"
#include "game/data/Database.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/ui/ReturnButton.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudget = 1.0 / 60;
constexpr int kRounds = 60;

// Median seconds of one call over the rounds.
double median(const std::function<void()>& fn) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        fn();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The data folder, "" when it cannot be made.
std::string prepare() {
    std::string folder = bench::prepareFolder(
        "birds-bench-map", {"bird_kinds.csv", "stage.csv", "trap.csv", "food.csv", "level.csv"},
        {"parts.plist", "parts2.plist", "birds1.plist", "birds_event.plist"}, 3);
    if (folder.empty()) return folder;
    for (int stage = 1; stage <= 10; ++stage) {
        Util::regStageData(1, stage);
        Util::updateStageData(1, stage, 1, 1);
        Util::updateStageData(1, stage, 2, 2);
        Util::regItemData(2, 2);
        Util::updateItemData(1, stage, 2, 2);
        settings::cACtion(1, stage).set(true);
    }
    settings::level_no.set(1);
    settings::clearArea_no.set(1);
    settings::lastView_place.set(1);
    settings::area_no.set(1);
    return settings::flush() ? folder : "";
}

}  // namespace

int main() {
    std::string folder = prepare();
    if (folder.empty()) return 1;
    int code = 0;
    {
        engine::testing::Driver driver;
        installSceneMakers();
        driver.runScene(MapLayer::createScene());
        auto* map = dynamic_cast<MapLayer*>(driver.runningScene()->getMainLayer());
        if (!map || map->foodTimers().size() != 10 || Util::getEventData(1)[0].empty()) {
            std::fprintf(stderr, "bench_map: the area view did not come up with its foods and event stage\n");
            code = 1;
        } else {
            double build = median([map] {
                for (int tag : {MapLayer::kBackgroundTag, MapLayer::kTitlePlateTag, kReturnMenuTag}) {
                    map->removeChildByTag(tag);
                }
                map->areaView(1);
            });
            double reads = median([] {
                Util::getStageAbout(1);
                Util::getStageData(1);
                Util::getItemData(2);
                Util::getEventData(1);
            });
            std::printf("area view build %.3f ms, its database reads %.3f ms, frame budget %.1f ms\n",
                        build * 1e3, reads * 1e3, kFrameBudget * 1e3);
            std::printf("ratio map_area_view_vs_frame_budget %.3f\n", build / kFrameBudget);
            std::printf("ratio map_area_view_vs_database_reads %.3f\n", build / reads);
        }
    }
    Database::instance().close();
    engine::SettingsStore::instance().close();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return code;
}
