// Cost of the stage screen, as ratios to the 16.7 ms frame budget: the frame tick with its three bird
// timers on a stage with 20 birds and food over a simulated hour (CPU time per frame), opening that
// stage after eight hours away (480 catch-up arrival attempts, every position stored), also against
// the same database writes done raw in one transaction, and a frame during each trap type's release
// from the gesture to the handover (median CPU per frame, 20 birds at the food). Prints
// "ratio NAME VALUE" lines and the times behind them. Last, the real window loop on SDL's software
// renderer: CPU per wall second on a still map against this stage with its 20 birds.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "WindowCost.h"
#include "engine/core/Scene.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/testing/Driver.h"
#include "game/app/SceneMakers.h"
#include "game/data/Database.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapBodies.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudget = 1.0 / 60;
constexpr int kBirds = 20;
constexpr int kRounds = 7;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A data folder with the shipped master data and pictures; stage 1-1 with food, a trap and 20 birds.
std::string prepare() {
    std::string folder =
        bench::prepareFolder("birds-stage-bench", {"bird_kinds.csv", "stage.csv", "trap.csv", "food.csv"},
                             {"parts.plist", "parts2.plist", "birds1.plist"}, 5);
    if (folder.empty()) return folder;
    RandomSource::setPickHook(RandomSource::seeded(6));
    Util::regStageData(1, 1);
    Util::updateStageData(1, 1, 1, 2);
    Util::updateStageData(1, 1, 1, 1);
    Util::regItemData(2, 1);
    Util::updateItemData(1, 1, 2, 1);
    for (int i = 0; i < kBirds; ++i)
        Util::regData(Util::nowDateStr(), i % 2 + 1, 1, 1, 30 + (i % 9) * 30, 160 + (i % 7) * 30, 1);
    settings::area_no.store(1);
    settings::stage_no.store(1);
    return folder;
}

void exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
}

// The writes of one opening after eight hours: every bird's position, then the dropped objects.
double rawWrites(const std::string& folder, int objects) {
    sqlite3* db = nullptr;
    sqlite3_open((folder + "Birds.db").c_str(), &db);
    double start = bench::cpuSeconds();
    exec(db, "BEGIN");
    sqlite3_stmt* move = nullptr;
    sqlite3_prepare_v2(db, "UPDATE bird_data SET pos_x=?, pos_y=?, date=? WHERE no=?", -1, &move, nullptr);
    for (int no = 1; no <= kBirds; ++no) {
        sqlite3_bind_int(move, 1, 100);
        sqlite3_bind_int(move, 2, 200);
        sqlite3_bind_text(move, 3, "2016-09-06 12:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_int(move, 4, no);
        sqlite3_step(move);
        sqlite3_reset(move);
    }
    sqlite3_finalize(move);
    sqlite3_stmt* drop = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO object_data (type, area_no, stage_no, pos_x, pos_y, zorder, scale, flipped) "
        "VALUES(1,1,1,100,200,40,0.5,0)",
        -1, &drop, nullptr);
    for (int i = 0; i < objects; ++i) {
        sqlite3_step(drop);
        sqlite3_reset(drop);
    }
    sqlite3_finalize(drop);
    exec(db, "COMMIT");
    double seconds = bench::cpuSeconds() - start;
    sqlite3_close(db);
    return seconds;
}

// The median CPU time of a frame from the release of `trap` to its handover, on a freshly opened stage
// with 20 birds around the food (all of them under circles for type 3).
struct ReleaseCost {
    double median = 0;
    double worst = 0;
    size_t birds = 0;
    size_t bodies = 0;
};

ReleaseCost releaseFrame(engine::testing::Driver& driver, const std::string& folder, int trap, int type) {
    sqlite3* db = nullptr;
    sqlite3_open((folder + "Birds.db").c_str(), &db);
    exec(db, "DELETE FROM bird_data");
    exec(db, "UPDATE stage_data SET trap_no=" + std::to_string(trap) + " WHERE area_no=1 AND stage_no=1");
    sqlite3_close(db);
    for (int i = 0; i < kBirds; ++i)
        Util::regData(Util::nowDateStr(), i % 2 + 1, 1, 1, 70 + (i % 10) * 18, 155 + (i / 10) * 20, 1);
    driver.runScene(GameLayer::createScene());
    driver.frames(2);
    auto* stage = dynamic_cast<GameLayer*>(driver.runningScene()->getMainLayer());
    if (!stage) return {};
    ReleaseCost cost;
    cost.birds = stage->birdList().size();
    using Release = void (GameLayer::*)();
    const Release releases[] = {&GameLayer::doTrap_1, &GameLayer::doTrap_2, &GameLayer::doTrap_3,
                                &GameLayer::doTrap_4, &GameLayer::doTrap_5, &GameLayer::doTrap_6,
                                &GameLayer::doTrap_7, &GameLayer::doTrap_8};
    std::vector<double> frames;
    double start = bench::cpuSeconds();
    (stage->*releases[type - 1])();
    frames.push_back(bench::cpuSeconds() - start);
    while (stage->trapHandovers() == 0 && frames.size() < 60 * 10) {
        start = bench::cpuSeconds();
        driver.frames(1);
        frames.push_back(bench::cpuSeconds() - start);
        if (TrapBodies* bodies = stage->trapBodies()) cost.bodies = std::max(cost.bodies, bodies->count());
    }
    cost.median = median(frames);
    cost.worst = *std::max_element(frames.begin(), frames.end());
    return cost;
}

}  // namespace

int main() {
    std::string folder = prepare();
    if (folder.empty()) return 1;
    engine::testing::Driver driver;
    installSceneMakers();

    // Opening after eight hours away, from the same stored state each round.
    std::vector<double> opens;
    std::vector<double> raws;
    for (int round = 0; round < kRounds; ++round) {
        sqlite3* db = nullptr;
        sqlite3_open((folder + "Birds.db").c_str(), &db);
        exec(db, "UPDATE bird_data SET date='2016-09-06 04:00:00', pos_x=120, pos_y=300");
        exec(db, "DELETE FROM object_data");
        sqlite3_close(db);
        double start = bench::cpuSeconds();
        driver.runScene(GameLayer::createScene());
        opens.push_back(bench::cpuSeconds() - start);
        int objects = static_cast<int>(Util::getObjData(1, 1).size());
        raws.push_back(rawWrites(folder, objects));
    }
    double open = median(opens);
    double raw = median(raws);

    // An hour of frames on the opened stage.
    const int frames = 60 * 3600;
    double start = bench::cpuSeconds();
    driver.frames(frames);
    double perFrame = (bench::cpuSeconds() - start) / frames;

    std::printf("frame: %.1f us of CPU per frame over a simulated hour, %d birds\n", perFrame * 1e6, kBirds);
    std::printf("open after 8 h: %.2f ms (median of %d); raw writes in one transaction: %.3f ms\n",
                open * 1e3, kRounds, raw * 1e3);
    std::printf("ratio stage_frame_cpu_to_budget %.4f\n", perFrame / kFrameBudget);
    std::printf("ratio stage_open_after_8h_to_budget %.4f\n", open / kFrameBudget);
    std::printf("ratio stage_open_after_8h_to_raw_writes %.2f\n", open / raw);

    // No screen is needed: SDL's off-screen driver, named, with its software renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    const double busy = windowCpuShare([] { return GameLayer::createScene(); }, 3);
    // Still: no stage with a trap (its icon wobbles) and no event stage (its particles play).
    {
        sqlite3* db = nullptr;
        sqlite3_open((folder + "Birds.db").c_str(), &db);
        exec(db, "UPDATE stage_data SET trap_no=0, food_no=0");
        sqlite3_close(db);
    }
    settings::level_no.store(1);
    settings::clearArea_no.store(1);
    settings::lastView_place.store(1);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("birds_event.plist");
    const double idle = windowCpuShare([] { return MapLayer::createScene(); }, 3);
    std::printf("window loop: %.3f of a core on a still map, %.3f on the stage with %d birds\n", idle, busy,
                kBirds);
    std::printf("ratio idle_map_cpu_vs_busy_stage %.4f\n", idle / busy);

    const int traps[8] = {1, 5, 7, 10, 13, 15, 17, 19};
    double worst = 0;
    for (int type = 1; type <= 8; ++type) {
        std::vector<double> rounds;
        ReleaseCost cost;
        for (int round = 0; round < 3; ++round) {
            cost = releaseFrame(driver, folder, traps[type - 1], type);
            rounds.push_back(cost.median);
        }
        double frame = median(rounds);
        worst = std::max(worst, frame);
        std::printf(
            "release of trap %d (type %d): %.1f us of CPU per frame (median), slowest frame %.1f us, "
            "%zu birds, up to %zu bodies\n",
            traps[type - 1], type, frame * 1e6, cost.worst * 1e6, cost.birds, cost.bodies);
        std::printf("ratio trap_release_type%d %.4f\n", type, frame / kFrameBudget);
    }
    std::printf("ratio trap_release_worst %.4f\n", worst / kFrameBudget);

    Database::instance().close();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
