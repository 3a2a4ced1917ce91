// Cost of the egg gacha's frame (settle handling, fixed physics steps, sprite sync) while 30 freshly
// refilled eggs fall and settle (the 4 s before they freeze), as the mean CPU time per frame over the
// 16.7 ms frame budget. Prints "ratio NAME VALUE" and the time behind it.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/SettingsStore.h"
#include "engine/testing/Driver.h"
#include "game/data/DB.h"
#include "game/data/MasterImport.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/gacha/GachaLayer.h"
#include "game/ui/OverlayOpener.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudget = 1.0 / 60;
constexpr int kSettleFrames = 240;
constexpr int kRounds = 7;
const std::string kContent = BIRDS_CONTENT_DIR;

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A screen with nothing of its own, so that the frame is the machine's.
class BareScreen : public engine::Layer, public OverlayOpener {
public:
    void pointChange(int feathers, int eggs, bool, float) override {
        settings::silverCoin.set(feathers);
        settings::goldCoin.set(eggs);
        settings::flush();
    }
    void refreshBadgeLabel() override {}
    void refreshMenuBtn() override {}
    void tutorialView(int) override {}
    void showTutorialPage(int) override {}
    CounterBar* counterBar() override { return nullptr; }
    engine::Node& screen() override { return *this; }
    bool isMapScreen() const override { return true; }
};

void prepare() {
    std::string pattern = (fs::temp_directory_path() / "birds-gacha-bench-XXXXXX").string();
    std::string folder = std::string(mkdtemp(pattern.data())) + "/";
    setenv("TZ", "JST-9", 1);
    tzset();
    engine::setLogSink([](const std::string&) {});
    auto& files = engine::FileUtils::instance();
    files.setWritablePath(folder);
    files.setSearchRoots({kContent + "/client", kContent + "/server/dl/hd"});
    files.setSearchPaths({"hd", "particle", "sound"});
    engine::SettingsStore::instance().open(folder + "settings.plist");
    engine::Clock::instance().fixAtLocal("2016-09-06 12:00:00");
    RandomSource::setRandomHook(RandomSource::seeded(5));
    Util::init_app();
    Util::init_fileDL();
    int fileno = 1;
    for (const char* name : {"level.csv", "gacha_prize.csv"}) {
        fs::copy_file(kContent + "/server/dl/" + name, folder + name, fs::copy_options::overwrite_existing);
        DB::regdlData(fileno, name, 3, 1);
        if (!MasterImport::run(fileno++, name)) std::fprintf(stderr, "import of %s failed\n", name);
    }
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("parts.plist");
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("parts2.plist");
    settings::level_no.set(1);
    settings::isFirstGachaView.set(true);
    settings::flush();
}

}  // namespace

int main() {
    prepare();
    engine::testing::Driver driver;
    std::vector<double> perFrame;
    for (int round = 0; round < kRounds; ++round) {
        settings::isGachaRefresh.store(true);
        auto* scene = engine::Scene::create();
        auto* screen = engine::makeAutoreleased<BareScreen>();
        scene->addChild(screen);
        driver.runScene(scene);
        screen->addChild(GachaLayer::create(*screen, true), 997, 997);
        double start = cpuSeconds();
        driver.frames(kSettleFrames);
        perFrame.push_back((cpuSeconds() - start) / kSettleFrames);
    }
    std::sort(perFrame.begin(), perFrame.end());
    double mean = perFrame[perFrame.size() / 2];
    std::printf("gacha frame while 30 eggs settle: %.3f ms (median of %d rounds of %d frames)\n", mean * 1000,
                kRounds, kSettleFrames);
    std::printf("ratio gacha_frame_30_eggs_to_budget %.4f\n", mean / kFrameBudget);
    return 0;
}
