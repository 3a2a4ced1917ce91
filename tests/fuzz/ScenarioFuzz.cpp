// The scenario-file parser. The program under test never launches, so only the reading runs: a file is
// either refused with the line at fault, before any launch, or read whole and handed to one launch.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/svc/Log.h"
#include "engine/testing/Driver.h"
#include "engine/testing/ScenarioRunner.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

class NoProgram : public engine::Application, public engine::testing::ScenarioHost {
public:
    bool onLaunched() override { return false; }
    void onEnteredBackground() override {}
    void onWillEnterForeground() override {}

    bool launch() override {
        ++launches;
        return false;
    }
    void shutdown() override {}
    engine::Application& application() override { return *this; }
    std::optional<std::string> querySql(const std::string&) override { return std::nullopt; }
    std::string dataFolder() const override { return ""; }

    int launches = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    static engine::testing::Driver driver;
    NoProgram program;
    engine::testing::ScenarioRunner runner(driver, program);
    std::ostringstream out;
    const int result = runner.runText(std::string(reinterpret_cast<const char*>(data), size), out);
    if (result == engine::testing::ScenarioRunner::kBadScenario) {
        FUZZ_CHECK(program.launches == 0);
        FUZZ_CHECK(out.str().rfind("line ", 0) == 0);
    } else {
        FUZZ_CHECK(result == engine::testing::ScenarioRunner::kExpectationFailed);
        FUZZ_CHECK(program.launches == 1);
        FUZZ_CHECK(out.str() == "scenario: the program did not launch\n");
    }
    return 0;
}
