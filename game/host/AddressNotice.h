#pragma once

#include <string>

#include "game/ui/ModalLayer.h"

// Shown when a web page cannot be opened (no browser on this desktop): the page's address, to be
// typed or copied by hand, and an OK button that closes it. It lies over the running scene.
class AddressNotice : public ModalLayer {
public:
    static constexpr int kTag = 9101;
    static constexpr int kZOrder = 60000;
    static constexpr int kAddressTag = 2;
    static constexpr int kMenuTag = 650;
    static constexpr int kOkTag = 1;

    // Adds the notice to the running scene; false when there is no scene.
    static bool show(const std::string& address);

    explicit AddressNotice(std::string address);
    bool init() override;

private:
    std::string address_;
};
