/*
 * Checks that engine::parseJson returns a readable document for valid text, and for empty or
 * malformed text no value plus one log line, counted afresh for each input.
 */
#include <gtest/gtest.h>

#include "engine/svc/Json.h"
#include "tests/engine/svc/LogCapture.h"

TEST(Json, ParsesDocuments) {
    auto json = engine::parseJson(R"({"list":[{"appId":"jp.example","reward":"g","value":5}]})");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["list"][0]["value"].get<int>(), 5);
}

TEST(Json, BadTextGivesNulloptAndOneLogLine) {
    for (const char* text : {"", "{", "[1,]", "{\"a\":}", "\xff\xfe", "nul"}) {
        LogCapture capture;
        EXPECT_FALSE(engine::parseJson(text)) << text;
        EXPECT_EQ(capture.lines.size(), 1u) << text;
    }
}
