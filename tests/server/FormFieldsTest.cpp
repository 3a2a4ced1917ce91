/*
 * Checks the form body parser against a table of bodies, then its pair limit and its integer
 * accessor. Parsing is all or nothing: one bad pair anywhere means no form comes back, so the
 * table loop compares acceptance first and only then reads a value by key.
 */
#include <gtest/gtest.h>

#include "server/FormFields.h"

TEST(FormFields, ParsesStrictlyAndDecodesPercentButNotPlus) {
    struct Case {
        std::string body;
        bool accepted;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"&a=1&b=2", true, "b", "2"},
        {"a=1&b=2", true, "a", "1"},
        {"", true, nullptr, nullptr},
        {"&", true, nullptr, nullptr},
        {"&ownerName=a+b", true, "ownerName", "a+b"},
        {"&ownerName=%41%e3%81%82", true, "ownerName", "Aあ"},
        {"&ownerName=すずめ", true, "ownerName", "すずめ"},
        {"&ownerName=", true, "ownerName", ""},
        {"&p=1,start", true, "p", "1,start"},
        {"&a=1&&b=2", false, nullptr, nullptr},
        {"&a=1&", false, nullptr, nullptr},
        {"&a", false, nullptr, nullptr},
        {"&=1", false, nullptr, nullptr},
        {"&a.b=1", false, nullptr, nullptr},
        {"&a=1&a=2", false, nullptr, nullptr},
        {"&a=%4", false, nullptr, nullptr},
        {"&a=%zz", false, nullptr, nullptr},
        {"&a=%00", false, nullptr, nullptr},
        {"&a=%0A", false, nullptr, nullptr},
        {"&a=%E3%81", false, nullptr, nullptr},
        {"&a=\xFF", false, nullptr, nullptr},
        {"&a=" + std::string(257, 'x'), false, nullptr, nullptr},
        {"&a=" + std::string(256, 'x'), true, "a", nullptr},
    };
    FormFields::Limits limits;
    for (const auto& c : cases) {
        auto form = FormFields::parse(c.body, limits);
        ASSERT_EQ(form.has_value(), c.accepted) << c.body;
        // A null key or value marks a case where acceptance alone counts, such as the 256-byte
        // value, which passes while the 257-byte one before it is refused.
        if (form && c.key && c.value) {
            EXPECT_EQ(form->text(c.key), std::string(c.value)) << c.body;
        }
    }
}

TEST(FormFields, RefusesTooManyPairs) {
    FormFields::Limits limits;
    // Three pairs meet the limit exactly and pass; a fourth refuses the whole body instead of
    // being dropped.
    limits.maxPairs = 3;
    EXPECT_TRUE(FormFields::parse("&a=1&b=2&c=3", limits));
    EXPECT_FALSE(FormFields::parse("&a=1&b=2&c=3&d=4", limits));
}

TEST(FormFields, IntegerFieldsRefuseAnythingButDecimal) {
    auto form = FormFields::parse("&a=12&b=1x&c=&d=-3", FormFields::Limits{});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->integer("a"), 12);
    // The body itself parses, since 1x and an empty value are valid text; it is the conversion
    // that refuses them.
    EXPECT_FALSE(form->integer("b"));
    EXPECT_FALSE(form->integer("c"));
    EXPECT_EQ(form->integer("d"), -3);
    EXPECT_FALSE(form->integer("missing"));
}
