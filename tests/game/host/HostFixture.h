#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/testing/Driver.h"
#include "game/host/AdmobDelegate.h"
#include "game/host/InappPurchaseDelegate.h"
#include "tests/support/TempDir.h"

// A screen that is the host's delegate and credits purchases the way the shop does: both coins
// stored and flushed before onSuccess returns.
class ShopScreen : public engine::Layer, public InappPurchaseDelegate, public AdmobDelegate {
public:
    static ShopScreen* create();
    void onSuccess(int product) override;
    void onCancel() override { ++cancels; }
    void dissmissInterstitial() override { ++dismissals; }

    std::vector<int> successes;
    int cancels = 0;
    int dismissals = 0;
};

// A fresh data folder with its settings store and the desktop host started on it, and the headless
// driver running an empty scene.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // What a new process on the same folder sees: settings reread from the file, host restarted.
    void restart();
    // Runs a new scene whose main layer is a ShopScreen and returns it.
    ShopScreen* runShop();
    std::string readFile(const std::string& name) const;

    engine::testing::Driver driver_;
    // A new one at every SetUp, so a test may start over on a fresh folder.
    std::optional<TempDir> scratch_;
    std::string dir_;
};
