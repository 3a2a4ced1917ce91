/*
 * Kills the process at a chosen step, after a number of frames or in the middle of a database
 * commit. Frames are reported by the caller, while commits are noticed through an SQLite
 * file-system layer that sees the rollback journal being deleted. Both paths count in the same
 * counter, which starts once the chosen step begins, and both end in kill().
 */
#include "tests/soak/KillPoint.h"

#include <signal.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

Killer* active = nullptr;
sqlite3_vfs* base = nullptr;
sqlite3_vfs killVfs;

// In the default rollback-journal mode a commit ends by deleting the journal.
int deleteFile(sqlite3_vfs*, const char* path, int syncDir) {
    // The killer is told before the delete: a process that dies here leaves the journal on disk,
    // and the next connection rolls the commit back.
    if (active && path) active->journalEnds(path);
    return base->xDelete(base, path, syncDir);
}

// Made the default layer once, so that the game's own layer (a copy of the default) calls it too.
bool installHook() {
    // Must run once only. A second run would find killVfs as the default and set base to it, and
    // deleteFile would call itself without end.
    static const bool installed = [] {
        sqlite3_initialize();
        base = sqlite3_vfs_find(nullptr);
        if (!base) return false;
        killVfs = *base;
        killVfs.pNext = nullptr;
        killVfs.zName = "soak-kill";
        killVfs.xDelete = deleteFile;
        return sqlite3_vfs_register(&killVfs, 1) == SQLITE_OK;
    }();
    return installed;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string KillPoint::text() const {
    return std::to_string(step) + (moment == Moment::Commit ? ":commit:" : ":frames:") +
           std::to_string(count);
}

std::optional<KillPoint> KillPoint::parse(const std::string& text) {
    std::stringstream in(text);
    std::string step, moment, count;
    // The third getline has no delimiter and takes the whole rest, so in "3:frames:2x" the count
    // is "2x" and fails the *end test below.
    if (!std::getline(in, step, ':') || !std::getline(in, moment, ':') || !std::getline(in, count)) return {};
    KillPoint point;
    char* end = nullptr;
    point.step = static_cast<int>(std::strtol(step.c_str(), &end, 10));
    if (step.empty() || *end || point.step < 0) return {};
    point.count = static_cast<int>(std::strtol(count.c_str(), &end, 10));
    if (count.empty() || *end || point.count < 1) return {};
    if (moment == "frames")
        point.moment = Moment::Frames;
    else if (moment == "commit")
        point.moment = Moment::Commit;
    else
        return {};
    return point;
}

KillPoint KillPoint::draw(std::mt19937& random, int steps) {
    KillPoint point;
    // Both ends are included, so step 0, the opening, can be drawn too.
    point.step = std::uniform_int_distribution<int>(0, steps)(random);
    // One draw in three is a commit.
    const bool commit = std::uniform_int_distribution<int>(0, 2)(random) == 0;
    point.moment = commit ? Moment::Commit : Moment::Frames;
    // A step lasts from one frame to a few hundred; the opening (downloads, start-up checks) longer.
    point.count = commit ? 1 : std::uniform_int_distribution<int>(1, point.step == 0 ? 600 : 40)(random);
    return point;
}

Killer::Killer(const KillPoint& point, const std::string& dataDir) : point_(point), dataDir_(dataDir) {
    if (point_.moment == KillPoint::Moment::Commit && !installHook())
        std::fputs("kill: no file-system layer to hook; the kill comes at the session's end\n", stdout);
    active = this;
}

Killer::~Killer() {
    active = nullptr;
}

void Killer::stepBegins(int step) {
    // Stays armed after the step is over, so a frame count larger than the step has frames runs on
    // into the following steps.
    if (step == point_.step) armed_ = true;
}

void Killer::frame() {
    if (armed_ && point_.moment == KillPoint::Moment::Frames && ++seen_ >= point_.count)
        kill("after " + std::to_string(seen_) + " frames", false);
}

void Killer::journalEnds(const std::string& path) {
    // Only journals under the data folder count; other databases in the process may commit freely.
    if (armed_ && point_.moment == KillPoint::Moment::Commit && path.rfind(dataDir_, 0) == 0 &&
        endsWith(path, "-journal") && ++seen_ >= point_.count)
        kill("inside commit " + std::to_string(seen_), true);
}

void Killer::sessionEnds() {
    kill("at the session's end (the point never came)", false);
}

void Killer::kill(const std::string& why, bool insideCommit) {
    // The last words come first, since nothing in this process runs after SIGKILL.
    if (lastWords_) lastWords_(insideCommit);
    std::printf("killed at %s %s\n", point_.text().c_str(), why.c_str());
    // SIGKILL leaves stdio no chance to write out its buffers, so the line would be lost without
    // this flush.
    std::fflush(stdout);
    raise(SIGKILL);
}
