#pragma once

#include "engine/core/LayerColor.h"
#include "game/host/InappPurchaseDelegate.h"

class OverlayOpener;
namespace engine {
class Ref;
}

// The shop: four egg packs or four feather packs bought through the host's store. It is the host's
// purchase delegate while it lives and credits each reported purchase to the screen that opened it,
// storing the new balance before the report returns. Main thread only.
class KakinLayer : public engine::LayerColor, public InappPurchaseDelegate {
public:
    static constexpr int kPanelTag = 2100;
    static constexpr int kProductMenuTag = 50;
    static constexpr int kFirstEggItem = 60;
    static constexpr int kFirstFeatherItem = 64;
    static constexpr int kCloseMenuTag = 3500;
    static constexpr int kCloseItemTag = 3501;
    static constexpr int kErrorTag = 996;
    // A button's tag minus this is its product number.
    static constexpr int kProductOffset = 59;

    struct Product {
        const char* picture;
        const char* price;
        int eggs;
        int feathers;
    };
    // Product numbers 1..8; nullptr for any other number.
    static const Product* product(int number);

    static KakinLayer* create(OverlayOpener& opener);

    explicit KakinLayer(OverlayOpener& opener);
    bool init() override;

    void viewMenus();
    void viewMenus2();
    void pushMenuBtn(engine::Ref* sender);
    void onSuccess(int product) override;
    void onPurchaseComplete() override {}

private:
    void viewPage(const char* title, int firstItem);

    OverlayOpener& opener_;
};
