#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/core/Node.h"
#include "engine/gfx/GraphicsBackend.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/testing/NodeInfo.h"
#include "game/stage/BirdPlaces.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

namespace fs = std::filesystem;

constexpr float kScreenWidth = 320;
constexpr float kScreenHeight = 568;
constexpr int kPixelsPerPoint = 2;

bool onScreen(const engine::Vec2& point) {
    return point.x >= 0 && point.x <= kScreenWidth && point.y >= 0 && point.y <= kScreenHeight;
}

bool whollyOnScreen(const engine::Rect& box) {
    return box.size.width > 0 && onScreen(box.origin) && onScreen(engine::Vec2(box.getMaxX(), box.getMaxY()));
}

class AreaTour : public ::testing::TestWithParam<int> {
protected:
    std::optional<engine::Image> shot() {
        std::string path = world.path() + "shot.png";
        if (!world.driver().screenshot(path)) return std::nullopt;
        return engine::loadImageFile(path);
    }

    // Pixels inside `box` (design points, y up) that differ between two shots.
    static int changedPixels(const engine::Image& a, const engine::Image& b, const engine::Rect& box) {
        int changed = 0;
        int left = std::max(0, static_cast<int>(box.origin.x * kPixelsPerPoint));
        int right = std::min(a.width, static_cast<int>(box.getMaxX() * kPixelsPerPoint) + 1);
        int top = std::max(0, static_cast<int>((kScreenHeight - box.getMaxY()) * kPixelsPerPoint));
        int bottom =
            std::min(a.height, static_cast<int>((kScreenHeight - box.origin.y) * kPixelsPerPoint) + 1);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (!std::equal(a.pixel(x, y), a.pixel(x, y) + 3, b.pixel(x, y))) ++changed;
        return changed;
    }

    // Pixels of the picture that `node` accounts for: shot with it against shot without it.
    int drawnPixels(engine::Node* node, const engine::Rect& box) {
        auto with = shot();
        node->setVisible(false);
        auto without = shot();
        node->setVisible(true);
        return with && without ? changedPixels(*with, *without, box) : 0;
    }

    // The share of a bird in sight: its pixels with the field's other children that `covers` accepts
    // drawn against its pixels with all of them hidden.
    template <typename Covers>
    double seenShare(engine::Node* field, engine::Node* bird, const engine::Rect& box, Covers covers) {
        std::vector<engine::Node*> hidden;
        const auto hide = [&](bool all) {
            for (engine::Node* child : field->getChildren())
                if (child != bird && child->isVisible() && (all || !covers(child))) {
                    child->setVisible(false);
                    hidden.push_back(child);
                }
        };
        const auto show = [&] {
            for (engine::Node* child : hidden) child->setVisible(true);
            hidden.clear();
        };
        hide(false);
        int seen = drawnPixels(bird, box);
        show();
        hide(true);
        int whole = drawnPixels(bird, box);
        show();
        return whole > 0 ? static_cast<double>(seen) / whole : 0;
    }

    // The share a player sees: trees, food and other birds can cover it.
    double seenShare(engine::Node* field, engine::Node* bird, const engine::Rect& box) {
        return seenShare(field, bird, box, [](engine::Node*) { return true; });
    }

    // The share the trees leave in sight. Neighbouring perch rows overlap, so a bird in a lower row may
    // stand in front of one perched just behind it whatever the trees look like.
    double seenPastTrees(engine::Node* field, engine::Node* bird, const engine::Rect& box) {
        return seenShare(field, bird, box, [](engine::Node* child) {
            return child->getTag() >= GameLayer::kTreeTag && child->getTag() < GameLayer::kTreeTag + 4;
        });
    }

    // Hides everything drawn but the field's picture and its trees; returns what it hid.
    static std::vector<engine::Node*> showOnlyTrees(engine::Node* field) {
        std::vector<engine::Node*> hidden;
        const auto hide = [&](engine::Node* node) {
            if (!node->isVisible()) return;
            node->setVisible(false);
            hidden.push_back(node);
        };
        for (engine::Node* child : field->getChildren())
            if (child->getTag() < GameLayer::kTreeTag || child->getTag() >= GameLayer::kTreeTag + 4)
                hide(child);
        for (engine::Node* node = field; node->getParent(); node = node->getParent())
            for (engine::Node* sibling : node->getParent()->getChildren())
                if (sibling != node) hide(sibling);
        return hidden;
    }

    StageWorld world;
};

// The largest frame of the birds that come to the night forest: its own kinds and the event birds.
engine::Size largestNightBird() {
    engine::Size largest;
    for (int kind : {27, 28, 29, 30, 89, 90}) {
        char name[24];
        std::snprintf(name, sizeof name, "bird%03d_1.png", kind);
        engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
        EXPECT_NE(frame, nullptr) << name;
        if (!frame) continue;
        largest.width = std::max(largest.width, frame->getOriginalSize().width);
        largest.height = std::max(largest.height, frame->getOriginalSize().height);
    }
    return largest;
}

// The first stage of the area with food laid, after three minutes of play: the area's field fills the
// screen, its birds stand on it where a player sees them, and in the night forest the trees stand with
// a bird perched in them in sight and every perched bird wholly clear of the trees. The
// screenshot, the node tree and a line per bird (tag, frame, position, shares seen) stay in <build>/tour
// for a look.
TEST_P(AreaTour, FirstStageShowsItsFieldAndBirds) {
    const int area = GetParam();
    world.prepareStage(area, 1, 1);
    GameLayer* stage = world.open(area, 1);
    ASSERT_NE(stage, nullptr);
    world.driver().advance(180);

    const std::string shots = std::string(BIRDS_BUILD_DIR) + "/tour/";
    fs::create_directories(shots);
    const std::string name = shots + "area" + std::to_string(area);
    EXPECT_TRUE(world.driver().screenshot(name + ".png"));
    std::ofstream(name + ".json") << world.driver().dumpTree().dump(1);

    char fieldPicture[16];
    std::snprintf(fieldPicture, sizeof fieldPicture, "bg%02d_01.png", area);
    auto field = world.driver().info("10000");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->frame.value_or(""), fieldPicture);
    EXPECT_TRUE(field->shown);
    EXPECT_TRUE(field->worldBoundingBox.containsPoint(engine::Vec2(0, 0)) &&
                field->worldBoundingBox.containsPoint(engine::Vec2(kScreenWidth, kScreenHeight)))
        << "the field leaves part of the screen bare";

    auto food = world.driver().info("10000/520");
    ASSERT_TRUE(food);
    EXPECT_TRUE(food->shown);
    EXPECT_TRUE(whollyOnScreen(food->worldBoundingBox));

    std::ofstream birds(name + "-birds.txt");
    int inSight = 0;
    int perchedInSight = 0;
    for (size_t i = 1; i <= stage->birdList().size(); ++i) {
        const int tag = static_cast<int>(i);
        auto bird = world.driver().info("10000/" + std::to_string(tag));
        if (!bird) continue;
        const engine::Rect& box = bird->worldBoundingBox;
        bool drawn = bird->shown && bird->opacity > 0;
        double share = drawn ? seenShare(stage->field(), stage->bird(tag), box) : 0;
        bool perched = stage->bird(tag)->inTree && stage->retTreeYPosNum(tag) != 0;
        double pastTrees = perched && drawn ? seenPastTrees(stage->field(), stage->bird(tag), box) : share;
        birds << "10000/" << tag << ' ' << bird->frame.value_or("-") << " at " << bird->position.x << ','
              << bird->position.y << " z " << bird->localZ
              << (whollyOnScreen(box) ? " on screen" : " off screen") << (perched ? " perched" : "")
              << (drawn ? "" : " not drawn") << " seen " << static_cast<int>(share * 100) << "% past trees "
              << static_cast<int>(pastTrees * 100) << "%\n";
        if (perched) {
            EXPECT_EQ(pastTrees, 1.0) << "a tree hides part of perched bird 10000/" << tag;
        }
        if (!whollyOnScreen(box) || share < 0.5) continue;
        ++inSight;
        if (perched) ++perchedInSight;
    }
    EXPECT_GT(inSight, 0) << "no bird wholly on screen and at least half in sight";

    if (area == 6) {
        for (int tag = GameLayer::kTreeTag; tag < GameLayer::kTreeTag + 4; ++tag) {
            auto tree = world.driver().info("10000/" + std::to_string(tag));
            ASSERT_TRUE(tree) << tag;
            EXPECT_EQ(tree->frame.value_or(""), "tree.png");
            EXPECT_TRUE(tree->shown);
            EXPECT_GT(tree->worldBoundingBox.size.width, 0);
        }
        EXPECT_GT(perchedInSight, 0) << "no bird perched in a tree in sight";
    }
}

// Whatever bird sits on whichever perch, no tree drawn in front of it crosses its box: the largest bird
// of the night forest is measured at all 28 perches against the tree pixels a screenshot shows. The
// trees alone on the field stay in <build>/tour/area6-trees.png for a look.
TEST_F(AreaTour, NightForestTreesLeaveEveryPerchedBirdBoxClear) {
    world.prepareStage(6, 1, 1);
    GameLayer* stage = world.open(6, 1);
    ASSERT_NE(stage, nullptr);
    world.driver().advance(1);
    const engine::Size bird = largestNightBird();
    ASSERT_GT(bird.width, 0);

    std::vector<engine::Node*> hidden = showOnlyTrees(stage->field());
    const std::string shots = std::string(BIRDS_BUILD_DIR) + "/tour/";
    fs::create_directories(shots);
    EXPECT_TRUE(world.driver().screenshot(shots + "area6-trees.png"));
    auto all = shot();
    ASSERT_TRUE(all);
    std::vector<engine::Image> withoutTree;
    for (int tree = 0; tree < 4; ++tree) {
        engine::Node* node = stage->field()->getChildByTag(GameLayer::kTreeTag + tree);
        ASSERT_NE(node, nullptr);
        node->setVisible(false);
        auto without = shot();
        node->setVisible(true);
        ASSERT_TRUE(without);
        withoutTree.push_back(*without);
    }
    for (engine::Node* node : hidden) node->setVisible(true);

    for (int perch = 0; perch < BirdPlaces::kPerchCount; ++perch) {
        const engine::Vec2 foot = BirdPlaces::perch(perch);
        BirdPlaces::Depth depth{};
        ASSERT_TRUE(BirdPlaces::treeDepth(BirdPlaces::treeLevel(foot.y), depth)) << perch;
        const float width = bird.width * depth.scale, height = bird.height * depth.scale;
        const engine::Rect box(foot.x - width / 2, foot.y, width, height);
        for (int tree = 0; tree < 4; ++tree) {
            engine::Node* node = stage->field()->getChildByTag(GameLayer::kTreeTag + tree);
            if (node->getLocalZOrder() <= depth.zorder) continue;
            EXPECT_EQ(changedPixels(*all, withoutTree[tree], box), 0)
                << "tree " << tree << " crosses the box of a bird perched at " << foot.x << ',' << foot.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryArea, AreaTour, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return "Area" + std::to_string(test.param);
                         });

}  // namespace
