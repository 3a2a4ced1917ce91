// Lets scenario files drive the demo. The demo keeps no database, so SQL expectations fail.
// Main thread only.
#pragma once

#include "engine/demo/DemoApp.h"
#include "engine/testing/ScenarioHost.h"

namespace demo {

class DemoHost : public engine::testing::ScenarioHost {
public:
    bool launch() override { return app_.onLaunched(); }
    void shutdown() override {}
    engine::Application& application() override { return app_; }
    std::optional<std::string> querySql(const std::string&) override { return std::nullopt; }
    std::string dataFolder() const override { return ""; }

private:
    DemoApp app_;
};

}  // namespace demo
