#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "HostFixture.h"
#include "engine/gfx/Label.h"
#include "engine/svc/RawFile.h"
#include "engine/ui/MessageBox.h"
#include "game/host/HostCommands.h"
#include "game/host/UrlOpener.h"

namespace {

// A stand-in for xdg-open that writes down each address it was started with.
std::string writeRecorder(const std::string& dir) {
    std::string path = dir + "recorder";
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << dir << "opened'\n";
    chmod(path.c_str(), 0755);
    return path;
}

std::string waitForLines(const std::string& file, size_t lines) {
    for (int i = 0; i < 500; ++i) {
        std::string text = engine::readRawFile(file).value_or("");
        if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return engine::readRawFile(file).value_or("");
}

}  // namespace

TEST_F(HostTest, OnlyHttpAddressesStartTheOpenerAndNeverThroughAShell) {
    UrlOpener::setProgram(writeRecorder(dir_));
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://example.com/",
                             "--help",
                             "-e http://example.com",
                             "http://",
                             "https://",
                             "httpx://example.com",
                             " http://example.com",
                             "http://example.com/a b",
                             "http://example.com/\n",
                             "http://example.com/\t",
                             "mailto:someone@example.com",
                             "/usr/bin/xterm"};
    for (const char* url : refused) EXPECT_FALSE(UrlOpener::open(url)) << url;
    for (const char* url : refused) HostCommands::send(url, HostCommands::kNoticeUrl);

    // Shell syntax in an address stays part of the one argument.
    const std::string sneaky = "https://example.com/?q=1;touch${IFS}" + dir_ + "pwned&x=$(id)";
    // Screens ask through the engine's message box; the host takes the title as its command.
    engine::MessageBox(sneaky, "notice_url");
    // The openers run on their own; wait for the first so the two lines come in a known order.
    waitForLines(dir_ + "opened", 1);
    EXPECT_TRUE(UrlOpener::open("HTTP://Example.com/Rule.php"));
    std::string opened = waitForLines(dir_ + "opened", 2);
    EXPECT_EQ(opened, sneaky + "\nHTTP://Example.com/Rule.php\n");
    struct stat st {};
    EXPECT_NE(stat((dir_ + "pwned").c_str(), &st), 0);
}

TEST_F(HostTest, OpeningOffOrMissingProgramFailsQuietly) {
    UrlOpener::setProgram("");
    EXPECT_FALSE(UrlOpener::open("https://example.com/"));
    UrlOpener::setProgram(dir_ + "no-such-program");
    EXPECT_FALSE(UrlOpener::open("https://example.com/"));
}

// Without a browser the page's address is shown instead: opening off, no opener program, or an opener
// that ends in failure (xdg-open with no browser configured).
TEST_F(HostTest, PageThatCannotBeOpenedShowsItsAddress) {
    runShop();
    const std::string failing = dir_ + "failing-opener";
    std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
    chmod(failing.c_str(), 0755);
    const std::string address = "https://example.com/kiyaku.php";
    for (const std::string& program : {std::string(), dir_ + "no-such-program", failing}) {
        UrlOpener::setProgram(program);
        HostCommands::send(address, HostCommands::kNoticeUrl);
        // A failing opener is heard of when it ends, in real time.
        for (int i = 0; i < 500 && !driver_.find("9101"); ++i) {
            driver_.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(driver_.find("9101"), nullptr) << program;
        auto* label = dynamic_cast<engine::Label*>(driver_.find("9101/2"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), address);
        ASSERT_TRUE(driver_.tapNode("9101/650/1"));
        driver_.advance(0.5);
        EXPECT_EQ(driver_.find("9101"), nullptr) << "OK closes it";
    }
    // An address that is no web page is refused and shows nothing.
    UrlOpener::setProgram("");
    HostCommands::send("file:///etc/passwd", HostCommands::kNoticeUrl);
    driver_.advance(0.5);
    EXPECT_EQ(driver_.find("9101"), nullptr);
}
