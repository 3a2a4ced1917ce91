// A kind's detail view: the cage tap, the walking bird with its text, foods, reward and catch count,
// and the bird's idle poses.
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/book/ListLayer.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/Birds.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/OverlayOpener.h"
#include "game/ui/ReturnButton.h"
#include "game/ui/UiText.h"

namespace {

constexpr size_t kNameColumn = 0;
constexpr size_t kRareColumn = 1;
constexpr size_t kMoneyColumn = 2;
constexpr size_t kFoodsColumn = 6;
constexpr size_t kCommentColumn = 10;
constexpr float kOpenDelay = 0.45f;
constexpr float kBirdDy = 31;
constexpr float kShortScreenBirdDy = 44;
constexpr float kEventBirdDrop = 8.4f;
constexpr float kCageDy = 100;
constexpr float kPanelDy = -90;
constexpr float kSideButtonX = 294;
constexpr float kReturnX = 26;
constexpr int kBirdZ = 20;

// Falls back to one static empty string, so the returned reference stays valid and a row with
// fewer columns yields blank text instead of an out-of-range read.
const std::string& cell(const TextRow& row, size_t column) {
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

// The even mode that ends each open pose.
int closingMode(int pose) {
    switch (pose) {
        case Birds::kTurn:
            return 8;
        case Birds::kStop:
            return 2;
        case Birds::kFly:
            return 4;
        case Birds::kEat:
            return 6;
        case Birds::kTurn2:
            return 12;
        default:
            return 0;
    }
}

// The pose a draw n in 1..50 opens; 0 opens none.
int poseFor(int n) {
    // The ranges leave no gap between 1 and 50: kTurn takes 3 draws, kStop 12, kFly 2, kEat 3 and
    // kTurn2 the other 30.
    if (n >= 1 && n <= 3) return Birds::kTurn;
    if (n >= 4 && n <= 15) return Birds::kStop;
    if (n >= 16 && n <= 17) return Birds::kFly;
    if (n >= 18 && n <= 20) return Birds::kEat;
    if (n >= 21 && n <= 50) return Birds::kTurn2;
    return 0;
}

}  // namespace

// Runs in two steps: the tap puts up an empty modal layer at once, and openDetail fills it after
// kOpenDelay.
void ListLayer::pushBirdBtn(engine::Ref* sender) {
    auto* cage = dynamic_cast<engine::MenuItem*>(sender);
    if (!cage) return;
    int index = cage->getTag() - kCageItemBase;
    // The tag gives a 1-based index into kinds_. A detail layer that is already up makes further
    // taps do nothing, also during the opening delay.
    if (index < 1 || index > static_cast<int>(kinds_.size()) || getChildByTag(kDetailTag)) return;
    int kind = kindOf(index);
    cage->setEnabled(false);
    pulseButton(cage, 1.1f, 0.92f);
    GameSound::playEffect("dumping.mp3");
    // The first visit to a kind stores its flag and takes the mark off the cage; later visits skip
    // this block.
    if (!settings::vergin_(kind).get()) {
        settings::vergin_(kind).store(true);
        if (engine::Node* background = getChildByTag(kBackgroundTag))
            background->removeChildByTag(index + kNewMarkBase);
        opener_.refreshBadgeLabel();
    }
    auto* detail = ModalLayer::create();
    addChild(detail, kDetailTag, kDetailTag);
    // The opener's button sits over the detail's panel, at its texts' left edge.
    showOpenersReturn(false);
    // The callback's copy of this pointer keeps the cage item alive through the delay, even if its
    // menu is removed in the meantime.
    engine::RefPtr<engine::MenuItem> held(cage);
    detail->scheduleOnce(
        [this, held, index](float) {
            held->setEnabled(true);
            openDetail(index);
        },
        kOpenDelay, "openDetail");
}

void ListLayer::openDetail(int index) {
    // Both nodes are looked up again by tag, since either may have gone while the delay ran; then
    // nothing is opened.
    auto* detail = getChildByTag(kDetailTag);
    engine::Node* book = getChildByTag(kBackgroundTag);
    if (!detail || !book) return;
    auto* background = frameSprite("bg_menu.png");
    background->setPosition(book->getPosition());
    detail->addChild(background, 0, kDetailBackgroundTag);
    // Going back removes the whole layer and undoes the hiding done in pushBirdBtn.
    engine::Menu* back = addReturnButton(*detail, 1, [this] {
        removeChildByTag(kDetailTag);
        showOpenersReturn(true);
    });
    if (auto* button = back->getChildByTag(kReturnItemTag))
        button->setPosition(kReturnX, background->getContentSize().height / 2);
    birdAboutView(index);
}

void ListLayer::showOpenersReturn(bool shown) {
    if (engine::Node* back = getChildByTag(kReturnMenuTag)) back->setVisible(shown);
}

// Builds the entry inside the detail's background. It also sets shownKind_, which birdUpdate and
// postScreenShot read later instead of taking a kind of their own.
void ListLayer::birdAboutView(int index) {
    engine::Node* detail = getChildByTag(kDetailTag);
    engine::Node* background = detail ? detail->getChildByTag(kDetailBackgroundTag) : nullptr;
    if (!background || index < 1 || index > static_cast<int>(kinds_.size())) return;
    const TextRow& row = kinds_[static_cast<size_t>(index - 1)];
    int kind = kindOf(index);
    shownKind_ = kind;
    // The new bird starts in mode 0, so birdUpdate must find no pose left to close from an entry
    // shown earlier.
    openPose_ = 0;
    engine::Size size = background->getContentSize();
    float x = size.width / 2;

    if (Birds* bird = Birds::create(kind)) {
        // With a background 480 high on a short screen, y is 240 + 31 + 44 = 315; kinds 89 and 90
        // stand 8.4 lower, at 306.6.
        float y = size.height / 2 + kBirdDy + (tallScreen_ ? 0 : kShortScreenBirdDy) -
                  (kind == 89 || kind == 90 ? kEventBirdDrop : 0);
        // The anchor is the middle of the bottom edge, so y is where the picture's lower edge
        // stands, whatever its height.
        bird->setAnchorPoint({0.5f, 0});
        bird->setPosition(x, y);
        bird->changeBirdImage(0, kDetailBirdTag, kind);
        background->addChild(bird, kBirdZ, kDetailBirdTag);
    }
    auto* cage = frameSprite("cage1.png");
    cage->setPosition(x, size.height / 2 + kCageDy);
    // One step below the bird's z of 20, so the cage is drawn behind it; the share menu at 21 lies
    // above both.
    background->addChild(cage, kBirdZ - 1);
    auto* panel = frameSprite("popupD.png");
    panel->setPosition(x, size.height / 2 + kPanelDy);
    background->addChild(panel, kBirdZ, kPanelTag);
    fillDetailPanel(*panel, row, kind);

    auto* share = spriteButton("button_share.png", [this](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        GameSound::playEffect(GameSound::kButton);
        pressButton(item, [this, item] {
            // The detail stays open beneath the popup, so the menu is enabled again here for
            // another press later.
            if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(true);
            viewShagePop();
        });
    });
    share->setTag(kShareItem);
    auto* shareMenu = engine::Menu::create(share);
    shareMenu->setPosition(kSideButtonX, size.height / 2);
    background->addChild(shareMenu, kBirdZ + 1, kShareMenu);
}

// The name and comment are placed from the panel's top edge, while the foods, reward and catch
// lines sit at fixed heights of 46, 30 and 14 from its bottom.
void ListLayer::fillDetailPanel(engine::Node& panel, const TextRow& row, int kind) {
    engine::Size size = panel.getContentSize();
    auto* name = uiText(cell(row, kNameColumn), 14);
    name->setPosition(size.width / 2, size.height - 19);
    panel.addChild(name, 2);

    std::string comment;
    // A slash in the cell stands for a line break: "a/b" becomes two lines. The label is anchored
    // at its top, so more lines grow downwards.
    for (const std::string& part : Util::split(cell(row, kCommentColumn), '/')) comment += part + "\n";
    auto* text = uiText(comment, 12, engine::Color4B::BLACK, {0.5f, 1});
    text->setPosition(size.width / 2, size.height - 32);
    panel.addChild(text, 2);

    auto* foodsLabel = uiText("好きな餌：", 12, engine::Color4B::BLACK, {0, 0.5f});
    foodsLabel->setPosition(10, 46);
    panel.addChild(foodsLabel, 2);
    int n = 0;
    for (const std::string& food : Util::split(cell(row, kFoodsColumn), ' ')) {
        // Doubled spaces give empty parts. They are skipped before n is raised, so they leave no
        // hole in the row of pictures.
        if (food.empty()) continue;
        char picture[32];
        // Pads to two digits: "3" picks food03.png and "12" picks food12.png. Text that is not a
        // number reads as 0.
        std::snprintf(picture, sizeof picture, "food%02d.png", std::atoi(food.c_str()));
        auto* sprite = frameSprite(picture);
        sprite->setAnchorPoint({0, 0});
        // Pictures start at x 70 and step by 28, so the third one stands at 126.
        sprite->setPosition(70 + 28.0f * n, 42);
        sprite->setScale(0.35f);
        panel.addChild(sprite, 2);
        ++n;
    }

    auto* rewardLabel = uiText("成功報酬：", 12, engine::Color4B::BLACK, {0, 0.5f});
    rewardLabel->setPosition(10, 30);
    panel.addChild(rewardLabel, 2);
    auto* feather = frameSprite("fether.png");
    feather->setAnchorPoint({1, 0});
    feather->setPosition(78, 38);
    feather->setRotation(-90);
    feather->setFlippedX(true);
    feather->setScale(0.3f);
    panel.addChild(feather, 6);
    auto* money = uiText(cell(row, kMoneyColumn), 12, engine::Color4B::BLACK, {0, 0.5f});
    money->setPosition(80, 30);
    panel.addChild(money, 2);

    // The size counts bytes: in UTF-8 the six Japanese characters take 18, which leaves ample room
    // for the longest int and the closing null.
    char caught[48];
    std::snprintf(caught, sizeof caught, "捕獲成功：%d羽", Util::retSuccessSum(kind));
    auto* count = uiText(caught, 12, engine::Color4B::BLACK, {0, 0.5f});
    count->setPosition(10, 14);
    panel.addChild(count, 2);
    // A missing or non-numeric rarity cell becomes 0 here.
    addStars(panel, std::atoi(cell(row, kRareColumn).c_str()), size.width / 2 + 33, 14, 2);
}

// One idle step, which needs an open detail with a bird in it. For example, a draw of 16 opens
// kFly; a following 60 leaves it open; a 5 after that sends closing mode 4 and then opens kStop.
void ListLayer::birdUpdate(float) {
    engine::Node* detail = getChildByTag(kDetailTag);
    engine::Node* background = detail ? detail->getChildByTag(kDetailBackgroundTag) : nullptr;
    auto* bird = background ? background->getChildByTag<Birds>(kDetailBirdTag) : nullptr;
    if (!bird) return;
    int n = Util::retRandumNum(100);
    // Draws of 51 and up leave the bird as it is, so a pose can last over several calls.
    if (n >= 51) return;
    if (openPose_ != 0) {
        // The closing mode depends on the old pose, so it is sent before openPose_ is overwritten
        // with the new one.
        bird->changeBirdImage(closingMode(openPose_), kDetailBirdTag, shownKind_);
        openPose_ = 0;
    }
    if (Util::retRandumNum(2) != 0) bird->setFlippedX(!bird->isFlippedX());
    // A draw of 0 stores 0, and the next step then has nothing to close.
    openPose_ = poseFor(n);
    if (openPose_ != 0) bird->changeBirdImage(openPose_, kDetailBirdTag, shownKind_);
}
