/*
 * Starts an outside program with a web address as its one argument and learns from its exit status
 * whether the page was shown. open() checks the address, then the program name, then spawns, and
 * leaves the waiting to a detached thread so that the caller is not held up. A failure to start
 * calls onFailed directly, before open() returns; a later one reaches it through the Director.
 */
#include "game/host/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/Director.h"
#include "engine/svc/Log.h"

extern char** environ;

namespace {

std::string& program() {
    static std::string name = "xdg-open";
    return name;
}

// `prefix` must be lower case, as the letters of `text` alone are lowered.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

void UrlOpener::setProgram(const std::string& name) {
    program() = name;
}

bool UrlOpener::isWebAddress(const std::string& url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() == rest) return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::open(const std::string& url, std::function<void()> onFailed) {
    if (!isWebAddress(url)) {
        engine::logWarning("open url refused: not an http(s) address");
        // A refused address does not call onFailed; the false result is the one sign of it.
        return false;
    }
    if (program().empty()) {
        engine::log("open url [%s]: opening is off", url.c_str());
        if (onFailed) onFailed();
        return false;
    }
    std::string name = program();
    std::string address = url;
    char* argv[] = {name.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine::logWarning("open url: cannot start %s (error %d)", name.c_str(), rc);
        if (onFailed) onFailed();
        return false;
    }
    // Reap the child when it ends so no zombie is left behind; its failure means no page was shown.
    std::thread([pid, name, onFailed = std::move(onFailed)] {
        int status = 0;
        // A child ended by a signal counts as a failure too, since WIFEXITED is then false.
        if (waitpid(pid, &status, 0) != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
        engine::logWarning("open url: %s could not show the page", name.c_str());
        if (onFailed) engine::Director::instance().runOnMainThread(onFailed);
    }).detach();
    return true;
}
