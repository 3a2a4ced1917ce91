#pragma once

#include <functional>
#include <string>

#include "engine/core/LayerColor.h"

class OverlayOpener;
namespace engine {
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

// The tutorial overlay: one page, sheet, gift or notice at a time over the whole screen, swallowing
// every touch. It lies on its opener's screen (tag and z kTag) and hands the next step of a tapped page
// to that opener's dispatcher, which removes it. Main thread only.
class TutorialLayer : public engine::LayerColor {
public:
    static constexpr int kTag = 2001;
    static constexpr int kPanelTag = 2000;
    static constexpr int kGuideTag = 2100;
    static constexpr int kTextTag = 333;
    static constexpr int kMenuTag = 3400;
    static constexpr int kButtonTag = 3401;
    static constexpr int kTapHintTag = 334;
    static constexpr int kPictureTag = 335;
    static constexpr int kNameTag = 336;
    static constexpr int kNoteTag = 337;
    static constexpr int kQuestionTag = 338;

    static TutorialLayer* create(OverlayOpener& opener);
    // Removes every tutorial overlay on the opener's screen and lays a new one there, so that a screen
    // never holds two and its dispatcher always removes the one that was tapped.
    static TutorialLayer* open(OverlayOpener& opener);
    static void removeFrom(engine::Node& screen);

    explicit TutorialLayer(OverlayOpener& opener);
    bool init() override;
    bool openedFromMap() const;

    // Text page `no`; a tap hands no + 1 to the opener's dispatcher.
    void viewStep_1(int no);
    // The mission sheet of the area being played, then text page `no` on this overlay.
    void viewStep_2(int no);
    // The gift of page `no`, stored as the panel shows; its OK runs `afterwards`, then the overlay goes.
    void viewStep_3(int no, std::function<void()> afterwards);
    // The notice of the trap lent on a stage; its OK removes the overlay, then runs `afterwards`.
    void viewStep_4(int area, int stage, int trap, std::function<void()> afterwards);

    // The text of page `no` as shown: tokens replaced, "/" as line breaks.
    static std::string pageText(int no);

private:
    engine::Sprite* addPanel(const std::string& picture);
    // A black system-font label centred at `at` on `parent`; `width` > 0 wraps it.
    static void addText(engine::Node* parent, const std::string& text, float size, engine::Vec2 at, int tag,
                        float width = 0);
    // The OK button 25 above the panel's bottom; `then` runs once the press has played.
    void addOkButton(engine::Sprite* panel, std::function<void()> then);
    void routeNext(engine::MenuItem* button, int no);
    void closeThen(const std::function<void()>& afterwards, bool afterRemoval);

    OverlayOpener& opener_;
};
