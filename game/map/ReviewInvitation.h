#pragma once

#include "game/ui/ModalLayer.h"

class MapLayer;
namespace engine {
class Ref;
}

// The invitation to review the game on its store page, after some stage clears. It carries tag 994,
// which also stops the area view from scrolling while it is open; it is removed by pointer, never by
// that tag (the area map uses it too). Main thread only.
class ReviewInvitation : public ModalLayer {
public:
    static constexpr int kTag = 994;
    static constexpr int kZOrder = 1994;
    static constexpr int kPictureTag = 2100;
    static constexpr int kMenuTag = 480;
    static constexpr int kYesItem = 460;
    static constexpr int kNoItem = 2100;

    // setReviewPop.
    static ReviewInvitation* open(MapLayer& map);
    static ReviewInvitation* create();
    bool init() override;
    void pushReviewPop(engine::Ref* sender);
};
