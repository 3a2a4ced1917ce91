#pragma once

#include <string>

#include "game/ui/ModalLayer.h"

// The sandbox store's confirmation: which product, buy or cancel. It lies over everything on the
// running scene and blocks the screen below until answered. Closing it any other way (the scene
// goes) counts as cancel.
class PurchaseDialog : public ModalLayer {
public:
    static constexpr int kTag = 9100;
    static constexpr int kZOrder = 60000;
    static constexpr int kMenuTag = 650;
    static constexpr int kBuyTag = 1;
    static constexpr int kCancelTag = 2;

    // Adds the dialog for ledger entry `seq` to the running scene; false when there is no scene.
    static bool show(int seq, const std::string& productId);
    // "ハネ200枚" for "feather_200".
    static std::string productName(const std::string& productId);

    PurchaseDialog(int seq, std::string productId);
    bool init() override;
    void cleanup() override;

private:
    void answer(bool buy);

    int seq_;
    std::string productId_;
    bool answered_ = false;
};
