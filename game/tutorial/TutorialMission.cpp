// The mission sheet: the bird of the area's last stage, as a silhouette to be found.
#include "common/TextFormat.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/tutorial/TutorialGifts.h"
#include "game/tutorial/TutorialLayer.h"
#include "game/ui/FrameSprite.h"

namespace {

constexpr int kClearTerms2Column = 6;
constexpr int kLastStageColumn = 9;
constexpr uint8_t kSilhouetteOpacity = 130;

// The first kind named by the clear terms of the area's last stage; 0 when the area has none.
int targetKind(int area) {
    for (const TextRow& row : Util::getStageAbout(area)) {
        // Checking for column 9 also covers the read of column 6 below.
        if (row.size() > kLastStageColumn && row[kLastStageColumn] == "1") {
            std::vector<std::string> kinds = Util::split(row[kClearTerms2Column], ' ');
            // Terms of "12 15" give kind 12; the kinds after the first are ignored.
            return kinds.empty() ? 0 : Util::toInt(kinds[0]);
        }
    }
    return 0;
}

}  // namespace

void TutorialLayer::viewStep_2(int no) {
    int area = settings::area_no.get();
    // Area 0 is shown as area 1.
    if (area == 0) area = 1;
    engine::Sprite* sheet = addPanel("mission_paper.png");
    engine::Size size = sheet->getContentSize();
    engine::Vec2 centre(size.width / 2, size.height / 2);

    // Kind 0 skips the bird and its sentence; the area line and the OK button still appear, so the
    // tutorial can go on.
    if (int kind = targetKind(area)) {
        auto* bird = frameSprite(common::formatText("bird%03d_1.png", kind));
        bird->setAnchorPoint(engine::Vec2(0.5f, 0));
        bird->setPosition(centre);
        bird->setScale(0.5f);
        bird->setOpacity(kSilhouetteOpacity);
        bird->setColor(engine::Color3B::BLACK);
        sheet->addChild(bird, 2, kPictureTag);
        // Measured after scaling: a picture 200 high is drawn 100 high, and since it stands on the
        // sheet's centre, the question mark goes 50 above that, halfway up the bird.
        engine::Size drawn = bird->getBoundingBox().size;
        addText(sheet, "?", 60, centre + engine::Vec2(0, drawn.height / 2), kQuestionTag);

        std::string sentence = "「" + Util::getAbout(kind)[0] + "」を\n捕獲せよ！";
        addText(sheet, sentence, 16, centre - engine::Vec2(0, 40), kNameTag);
    } else {
        engine::logWarning("tutorial: area %d has no last stage to name a mission bird", area);
    }
    addText(sheet, "目撃エリア：" + Util::getStageName(area), 14, centre - engine::Vec2(0, 85), kNoteTag);

    addOkButton(sheet, [this, no] {
        // viewStep_1 adds its own panel under the same tag, and routeNext looks the panel up by
        // that tag, so the sheet has to go first.
        removeChildByTag(kPanelTag);
        viewStep_1(no);
    });
}
