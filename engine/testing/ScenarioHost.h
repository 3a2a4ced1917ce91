// What the scenario runner needs from the program under test. The program implements it; the runner
// knows nothing else of it. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Application;
}

namespace engine::testing {

class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    // Starts the program on its data folder (set-up plus the launch hook); false when it cannot.
    virtual bool launch() = 0;
    // Ends it as a player closing it would (the Director is reset by the runner afterwards).
    virtual void shutdown() = 0;
    // The life-cycle hooks (background / foreground); the host owns the object.
    virtual Application& application() = 0;
    // Read-only SQL on the program's database: the first column of the first row as text, nullopt
    // when the query fails or gives no row.
    virtual std::optional<std::string> querySql(const std::string& sql) = 0;
    virtual std::string dataFolder() const = 0;
};

}  // namespace engine::testing
