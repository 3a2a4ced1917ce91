#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>

// Where a seeded kill strikes a player session, so that the same seed kills at the same point: in step
// `step` (0 = the opening), either after `count` frames of it or inside the `count`-th database commit
// from its start on (the data written, the rollback journal not yet removed); the first one, so that
// what the database holds after the kill is what it held when the step began. Written "STEP:frames:N"
// or "STEP:commit:N".
struct KillPoint {
    enum class Moment { Frames, Commit };
    int step = 0;
    Moment moment = Moment::Frames;
    int count = 1;

    std::string text() const;
    static std::optional<KillPoint> parse(const std::string& text);
    // A point within a session of `steps` steps.
    static KillPoint draw(std::mt19937& random, int steps);
};

// Ends this process with SIGKILL at its kill point, after printing "killed at POINT". One per process,
// made before the game opens its database (the commit hook sits under every later connection). Main
// thread only.
class Killer {
public:
    Killer(const KillPoint& point, const std::string& dataDir);
    ~Killer();
    Killer(const Killer&) = delete;
    Killer& operator=(const Killer&) = delete;

    void stepBegins(int step);
    void frame();
    // The session ends before its point came: the kill comes now.
    void sessionEnds();
    // Runs just before the process dies (the robot tells what it knew at that instant); told whether the
    // game is inside a commit then.
    void onKill(std::function<void(bool insideCommit)> lastWords) { lastWords_ = std::move(lastWords); }

    // The commit hook: a rollback journal of the data folder is about to go.
    void journalEnds(const std::string& path);

private:
    void kill(const std::string& why, bool insideCommit);

    KillPoint point_;
    std::string dataDir_;
    bool armed_ = false;
    int seen_ = 0;
    std::function<void(bool)> lastWords_;
};
