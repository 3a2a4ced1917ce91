/*
 * Builds a small tree of tagged nodes under a Driver and checks which node each parsed path finds
 * from the root, then checks that paths with an empty segment do not parse. Order matters as much
 * as shape: where several nodes match, findIn gives the first in draw order.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/testing/Driver.h"
#include "engine/testing/TagPath.h"

using namespace engine;
using engine::testing::TagPath;

namespace {

Node* child(Node* parent, int tag, int z = 0) {
    Node* n = Node::create();
    parent->addChild(n, z, tag);
    return n;
}

}  // namespace

TEST(TagPath, MatchesTagsWildcardsAndNamesInDrawOrder) {
    engine::testing::Driver driver;
    Node* root = Node::create();
    Node* field = child(root, 10000, -100);
    Node* bird3 = child(field, 3);
    Node* layer994 = child(root, 994, 999);
    Node* panel = child(layer994, 700);
    Node* menu = child(panel, 1);
    Node* button = child(menu, 61);
    Node* shallow61 = child(root, 61, 5);
    Node* named = child(panel, -1);
    named->setName("okButton");
    // Draw order: z 5 comes before z 999, so the shallow 61 wins "**/61".
    Node* frontField = child(root, 10000, 1);
    (void)frontField;

    struct Case {
        const char* path;
        Node* expected;
    };
    const Case cases[] = {
        {"10000/3", bird3},          {"994/**/61", button}, {"994/*/1/61", button}, {"**/61", shallow61},
        {"994/700/okButton", named}, {"*/700", panel},      {"994/**", panel},      {"10000/4", nullptr},
        {"994/*/61", nullptr},       {"**/1/61", button},
    };
    for (const Case& c : cases) {
        auto path = TagPath::parse(c.path);
        ASSERT_TRUE(path) << c.path;
        EXPECT_EQ(path->findIn(root), c.expected) << c.path;
    }
    // Both the shallow 61 and the button count.
    auto all = TagPath::parse("**/61")->findAllIn(root);
    EXPECT_EQ(all.size(), 2u);
}

TEST(TagPath, RejectsEmptySegments) {
    for (const char* bad : {"", "/", "1//2", "3/"}) EXPECT_FALSE(TagPath::parse(bad)) << bad;
}
