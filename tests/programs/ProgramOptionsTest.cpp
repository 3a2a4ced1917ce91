// Every program answers --version and --help on standard output with status 0, and wrong usage with
// its usage on standard error and status 2.
#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

const char* const kPrograms[] = {"birds", "birds-server", "birds-demo", "artgen", "contentcheck"};

}  // namespace

TEST(ProgramOptions, EveryProgramAnswersVersionHelpAndWrongUsage) {
    // The std::string copy lets the checks below join the name with + and a literal, which two
    // plain char pointers would not allow.
    for (const std::string program : kPrograms) {
        ProgramRun version = runProgram(program, {"--version"});
        EXPECT_EQ(version.status, 0) << program << version.err;
        // BIRDS_VERSION must be a string literal, as it is joined with its neighbours at compile
        // time.
        EXPECT_EQ(version.out, program + " " BIRDS_VERSION "\n");
        EXPECT_EQ(version.err, "") << program;

        ProgramRun help = runProgram(program, {"--help"});
        EXPECT_EQ(help.status, 0) << program << help.err;
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // help opens with its usage.
        EXPECT_EQ(help.out.rfind("usage: " + program, 0), 0u) << program << help.out;
        EXPECT_EQ(help.err, "") << program;

        ProgramRun wrong = runProgram(program, {"--no-such-option"});
        EXPECT_EQ(wrong.status, 2) << program;
        EXPECT_EQ(wrong.out, "") << program;
        // Here the usage may stand anywhere, which leaves room for a message before it.
        EXPECT_NE(wrong.err.find("usage: " + program), std::string::npos) << program << wrong.err;
    }
}

TEST(ProgramOptions, ContentCheckOnAMissingFolderSaysSoOnce) {
    ProgramRun run = runProgram("contentcheck", {"--master", "/no/such/master"});
    // The option itself is valid, so the status is 1 and not the 2 of wrong usage.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "contentcheck: no folder /no/such/master\n");
    EXPECT_EQ(run.out, "") << "no rule is listed for a folder that is not there";
}
