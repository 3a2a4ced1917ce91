// A whole game request through the service on a database of its own in memory-backed storage. The
// input is the endpoint, a line feed and the form body. A request answered "-9999" stores nothing: a
// connection of its own sees no commit across it.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

#include "server/ContentCatalog.h"
#include "server/GameService.h"
#include "server/ServerConfig.h"
#include "server/SqliteStorage.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

// Wednesday 2026-12-23 12:00 UTC.
constexpr std::time_t kNow = 1798027200;

// The owner the seed inputs speak for, registered before the first input.
constexpr const char* kRegistration = "&ownerName=fuzz&uuid=u&key=0000000000005eee0000000001579BDE";

std::unique_ptr<SqliteStorage> openStore(const std::string& path) {
    std::string error;
    return SqliteStorage::open(path, SqliteSync::Normal, error);
}

class Server {
public:
    Server()
        : folder_("birds-fuzz-service"),
          storage_(openStore(folder_.path() + "server.db")),
          content_(ContentCatalog::load(folder_.path() + "content")),
          service_(config_, *storage_, content_, [] { return kNow; }) {
        FUZZ_CHECK(storage_ && sqlite3_open(dbPath().c_str(), &observer_) == SQLITE_OK);
        FUZZ_CHECK(service_.answer("owners.php", kRegistration)->body == "1");
    }
    ~Server() { sqlite3_close(observer_); }
    const GameService& service() const { return service_; }
    // Moves whenever another connection has committed since the last call.
    long long dataVersion() const {
        sqlite3_stmt* stmt = nullptr;
        long long version = -1;
        if (sqlite3_prepare_v2(observer_, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return version;
    }

private:
    std::string dbPath() const { return folder_.path() + "server.db"; }
    FuzzFolder folder_;
    ServerConfig config_;
    std::unique_ptr<SqliteStorage> storage_;
    ContentCatalog content_;
    GameService service_;
    sqlite3* observer_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Server server;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t line = input.find('\n');
    const std::string endpoint = input.substr(0, line);
    const std::string body = line == std::string::npos ? std::string() : input.substr(line + 1);
    const long long before = server.dataVersion();
    const auto reply = server.service().answer(endpoint, body);
    if (!reply || reply->body == GameService::kRefusal || reply->status != 200)
        FUZZ_CHECK(server.dataVersion() == before);
    return 0;
}
