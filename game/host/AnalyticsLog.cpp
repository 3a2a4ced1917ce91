/*
 * Turns each analytics call into a timestamped JSON object and appends it as one line to a file in
 * the writable folder. The file is opened and closed on every call, so no descriptor is held
 * between calls.
 */
#include "game/host/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/svc/Clock.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"

namespace {

std::string path() {
    return engine::FileUtils::instance().getWritablePath() + "analytics.jsonl";
}

}  // namespace

bool AnalyticsLog::append(const std::string& call, const nlohmann::json& value) {
    nlohmann::json event = {
        {"time", static_cast<long long>(engine::Clock::instance().now())}, {"call", call}, {"value", value}};
    // One write of a whole line on an O_APPEND descriptor keeps lines intact.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string file = path();
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::logWarning("analytics: cannot open %s", file.c_str());
        return false;
    }
    ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
    // A failed write gives -1 and a partial one a smaller count; both are reported as failure, but
    // bytes already written stay in the file.
    if (written != static_cast<ssize_t>(line.size())) {
        engine::logWarning("analytics: short write to %s", file.c_str());
        return false;
    }
    return true;
}
