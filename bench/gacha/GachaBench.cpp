// Cost of the egg gacha's frame (settle handling, fixed physics steps, sprite sync) while 30 freshly
// refilled eggs fall and settle (the 4 s before they freeze), as the mean CPU time per frame over the
// 16.7 ms frame budget. Prints "ratio NAME VALUE" and the time behind it.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchFolder.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"
#include "game/data/SettingsKeys.h"
#include "game/gacha/GachaLayer.h"
#include "game/ui/OverlayOpener.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60;
constexpr int kSettleFrames = 240;
constexpr int kRounds = 7;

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

bool prepare() {
    if (bench::prepareFolder("birds-gacha-bench", {"level.csv", "gacha_prize.csv"},
                             {"parts.plist", "parts2.plist"}, 5)
            .empty())
        return false;
    settings::level_no.set(1);
    settings::isFirstGachaView.set(true);
    return settings::flush();
}

}  // namespace

int main() {
    if (!prepare()) return 1;
    engine::testing::Driver driver;
    std::vector<double> perFrame;
    for (int round = 0; round < kRounds; ++round) {
        settings::isGachaRefresh.store(true);
        auto* scene = engine::Scene::create();
        auto* screen = engine::makeAutoreleased<BareScreen>();
        scene->addChild(screen);
        driver.runScene(scene);
        screen->addChild(GachaLayer::create(*screen, true), 997, 997);
        double start = bench::cpuSeconds();
        driver.frames(kSettleFrames);
        perFrame.push_back((bench::cpuSeconds() - start) / kSettleFrames);
    }
    std::sort(perFrame.begin(), perFrame.end());
    double mean = perFrame[perFrame.size() / 2];
    std::printf("gacha frame while 30 eggs settle: %.3f ms (median of %d rounds of %d frames)\n", mean * 1000,
                kRounds, kSettleFrames);
    std::printf("ratio gacha_frame_30_eggs_to_budget %.4f\n", mean / kFrameBudget);
    return 0;
}
