/*
 * Checks how a command line and two environment values turn into LaunchOptions or into a refusal.
 * The tests go through the parse() helper, which fixes the program folder at /opt/birds/bin, so
 * the real environment has no influence on the results.
 */
#include <gtest/gtest.h>

#include "game/app/LaunchOptions.h"

namespace {

// The error text is copied out after success as well as failure, and only when the caller passes a
// pointer. Leaving out the last arguments gives a run with no xdg value and /home/p as home.
std::optional<LaunchOptions> parse(std::vector<std::string> args,
                                   std::optional<std::string> xdg = std::nullopt,
                                   std::optional<std::string> home = "/home/p",
                                   std::string* error = nullptr) {
    std::string e;
    auto options = LaunchOptions::parse(args, xdg, home, "/opt/birds/bin", e);
    if (error) *error = e;
    return options;
}

}  // namespace

TEST(LaunchOptions, DefaultsFollowTheEnvironment) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        const char* dataDir;
    };
    // Only an absolute xdg folder counts. Unset, empty and relative values all lead to
    // .local/share under home.
    const Case cases[] = {
        {"/xdg", "/home/p", "/xdg/birds"},
        {std::nullopt, "/home/p", "/home/p/.local/share/birds"},
        {"", "/home/p", "/home/p/.local/share/birds"},
        {"relative/dir", "/home/p", "/home/p/.local/share/birds"},
    };
    for (const Case& c : cases) {
        auto options = parse({}, c.xdg, c.home);
        ASSERT_TRUE(options);
        EXPECT_EQ(options->dataDir, c.dataDir);
        // Compared as text: the ".." stays in the path and is not folded away.
        EXPECT_EQ(options->resourceDir, "/opt/birds/bin/../content/client");
        EXPECT_EQ(options->serverUrl, "http://127.0.0.1:8080/");
        EXPECT_FALSE(options->headless);
        EXPECT_FLOAT_EQ(options->scale, 0.0f) << "the window chooses";
    }
    EXPECT_FALSE(parse({}, std::nullopt, std::nullopt)) << "no folder to fall back on";
}

TEST(LaunchOptions, EveryFlagIsRead) {
    auto options = parse({"--server", "https://birds.example/api", "--data-dir", "/d", "--resources", "/r",
                          "--scale", "1.5", "--fullscreen", "--scenario", "s.txt"});
    ASSERT_TRUE(options);
    // The given address has no slash at its end; parsing adds one.
    EXPECT_EQ(options->serverUrl, "https://birds.example/api/");
    EXPECT_EQ(options->dataDir, "/d");
    EXPECT_EQ(options->resourceDir, "/r");
    EXPECT_FLOAT_EQ(options->scale, 1.5f);
    EXPECT_TRUE(options->fullscreen);
    EXPECT_TRUE(options->headless) << "a scenario always runs headless";
    EXPECT_EQ(options->scenario, "s.txt");
    auto help = parse({"--help"});
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
}

TEST(LaunchOptions, BadLinesAreRefusedWithAReason) {
    // Covers missing values, empty values, numbers out of range or with trailing letters, and a
    // stray word. A plain --headless is here too, as it needs a scenario.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},       {"--server"},       {"--server", "ftp://x/"}, {"--server", "127.0.0.1:8080"},
        {"--data-dir"},    {"--data-dir", ""}, {"--scale", "0"},         {"--scale", "-1"},
        {"--scale", "2x"}, {"--scale", "100"}, {"--scale", "nan"},       {"--headless"},
        {"--scenario"},    {"birds"},
    };
    for (const auto& args : bad) {
        std::string error;
        // A home folder is passed so that a missing data folder cannot be the reason for the
        // refusal.
        EXPECT_FALSE(parse(args, std::nullopt, "/home/p", &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}
