#pragma once

#include "game/ui/ModalLayer.h"

class MapLayer;
namespace engine {
class Ref;
}

// The invitation to share the game, its thanks and the reading of the host's answer. A share is in
// progress from the yes until the answer (kept in the settings) has been read. Main thread only.
class ShareInvitation : public ModalLayer {
public:
    static constexpr int kTag = 1995;
    static constexpr int kPanelTag = 2100;
    static constexpr int kMenuTag = 480;
    static constexpr int kYesItem = 460;
    static constexpr int kNoItem = 2100;
    static constexpr int kThanksTag = 1996;
    static constexpr const char* kPicture = "piyomori_snsimg.png";
    static constexpr const char* kShareText = "ぴよらんぶる【ぴよもり】\n#ぴよもり\n";
    static constexpr double kWaitAfterAnswer = 172800;
    static constexpr double kWaitAfterShare = 345600;

    // setSharePop: adds the invitation to the map unless one is shown.
    static ShareInvitation* open(MapLayer& map);
    // Every second: reads the host's answer once it has come.
    static void shareUpdate(MapLayer& map);
    static void popShareThanks(MapLayer& map);

    explicit ShareInvitation(MapLayer& map);
    bool init() override;
    void pushSharePop(engine::Ref* sender);

private:
    // Copies the picture into the data folder and asks the host to share it; false (nothing asked)
    // when the picture cannot be copied.
    static bool share();

    MapLayer& map_;
};
