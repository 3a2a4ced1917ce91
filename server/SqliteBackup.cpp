#include "server/SqliteBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

// Closes both handles whatever happens.
struct Handles {
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    ~Handles() {
        sqlite3_close(target);
        sqlite3_close(source);
    }
};

bool syncPath(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace

bool SqliteBackup::copy(const std::string& source, const std::string& target, std::string& error) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(source, missing)) {
        error = "no database at " + source;
        return false;
    }
    const std::string partial = target + ".partial";
    bool copied = false;
    {
        Handles h;
        // Read-write without create: a read-only handle cannot open a WAL database whose server is
        // stopped (it may need to make the shared-memory file); nothing is written through it.
        if (sqlite3_open_v2(source.c_str(), &h.source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            error = "cannot open " + source + ": " + sqlite3_errmsg(h.source);
            return false;
        }
        sqlite3_busy_timeout(h.source, 5000);
        if (sqlite3_open_v2(partial.c_str(), &h.target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            error = "cannot write " + partial + ": " + sqlite3_errmsg(h.target);
            std::filesystem::remove(partial, missing);
            return false;
        }
        // All pages in one step: one read transaction, so the copy is one moment of the database.
        sqlite3_backup* backup = sqlite3_backup_init(h.target, "main", h.source, "main");
        int code = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
        sqlite3_backup_finish(backup);
        copied = code == SQLITE_DONE;
        if (!copied) error = std::string("the copy failed: ") + sqlite3_errmsg(h.target);
    }
    if (copied && !syncPath(partial, O_RDONLY)) {
        copied = false;
        error = "cannot sync " + partial;
    }
    if (copied && std::rename(partial.c_str(), target.c_str()) != 0) {
        copied = false;
        error = "cannot rename " + partial + " to " + target;
    }
    if (!copied) {
        std::filesystem::remove(partial, missing);
        return false;
    }
    const std::string folder = std::filesystem::path(target).parent_path().string();
    syncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    return true;
}
