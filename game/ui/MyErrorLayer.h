#pragma once

#include <string>

#include "engine/core/LayerColor.h"

// The common error popup: a title and a message looked up by error code, and an OK button that
// closes it, restarting from the title screen when asked to. It blocks every touch below it.
// Callers add it to their screen first, then call viewPopup.
class MyErrorLayer : public engine::LayerColor {
public:
    static constexpr int kFrameTag = 700;
    static constexpr int kTextTag = 750;
    static constexpr int kMenuTag = 650;
    static constexpr int kFrameZ = 50;
    static constexpr int kTextZ = 51;
    // Codes of the server requests.
    static constexpr int kNoConnection = 100;
    static constexpr int kDeviceClock = 101;
    static constexpr int kServerRefusal = 102;
    static constexpr int kPurchaseError = 103;
    // Codes of the local data's repair.
    static constexpr int kDownloadUnfinished = 104;
    static constexpr int kCannotSave = 105;
    static constexpr int kDatabaseRestored = 106;
    static constexpr int kDatabaseRecreated = 107;
    static constexpr int kSettingsRestored = 108;

    struct ErrorText {
        std::string title;
        std::string message;
    };
    // The text of an error code; unknown codes share one general text.
    static ErrorText ReErrorArr(int code);

    static MyErrorLayer* create();

    // Shows the popup for `code`. The OK button's tag is 1 with restart, else 0.
    void viewPopup(int code, bool restart);
    // Removes the popup; a sender tagged other than 0 also replaces the scene by a new title screen.
    void closePopup(engine::Ref* sender);

    MyErrorLayer();
    bool init() override;
};
