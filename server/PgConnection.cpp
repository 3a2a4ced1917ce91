/*
 * Keeps one libpq connection, opened on first use, and runs single statements or whole batches on
 * it. run() and runBatch() go through ready(), which reconnects and prepares the statements when
 * needed; exec() and select() take the connection as it is and fail without one, so ready() has to
 * come first. For a batch, sendBatch() queues everything in pipeline mode, runBatch() reads the
 * answers in the same order, and endBatch() settles one that did not commit.
 */
#include "server/PgConnection.h"

#include <string_view>

#include "server/StorageErrors.h"

namespace {

// The pointers lead into `params`, which must stay alive and unchanged until the statement is
// sent. Values end at their first zero byte, so binary data has to go through hexBytes().
std::vector<const char*> pointers(const std::vector<std::string>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.c_str());
    return values;
}

bool succeeded(const PGresult* r) {
    ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

}  // namespace

// The statement list is kept by reference and read on every reconnect, so it must outlive this
// object.
PgConnection::PgConnection(std::string uri, const Statements& statements)
    : uri_(std::move(uri)), statements_(statements) {}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

bool PgConnection::ready() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK && prepared_) return true;
    // Prepared statements belong to the server session, so a half-prepared one is replaced as a
    // whole. Until this point a failed connection is kept, which lets lastError() tell why.
    drop();
    conn_ = PQconnectdb(uri_.c_str());
    prepared_ = PQstatus(conn_) == CONNECTION_OK && prepareAll();
    if (!prepared_) StorageErrors::count();
    return prepared_;
}

bool PgConnection::prepareAll() {
    for (const auto& [name, sql] : statements_) {
        Result r(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) return false;
    }
    return true;
}

PgConnection::Result PgConnection::run(const std::string& name, const std::vector<std::string>& params) {
    if (!ready()) return nullptr;
    auto values = pointers(params);
    Result r(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                            nullptr, 0));
    if (!succeeded(r.get())) {
        StorageErrors::count();
        return nullptr;
    }
    return r;
}

PgConnection::BatchOutcome PgConnection::runBatch(const std::string& name,
                                                  const std::vector<std::vector<std::string>>& paramLists,
                                                  std::vector<Result>& results) {
    results.clear();
    if (!ready()) return BatchOutcome::Lost;
    if (!sendBatch(name, paramLists)) {
        drop();
        StorageErrors::count();
        return BatchOutcome::Lost;
    }
    // BEGIN, each run, COMMIT: every command's result is followed by a null. After a failure the
    // server skips the rest (COMMIT too) and reports them aborted.
    const size_t commands = paramLists.size() + 2;
    bool failed = false;
    bool committed = false;
    bool inStep = true;
    // Three parameter lists make five commands: i = 0 is BEGIN, 1 to 3 fill `results`, 4 is
    // COMMIT.
    for (size_t i = 0; i < commands && inStep; ++i) {
        Result r(PQgetResult(conn_));
        if (!r) {
            inStep = false;
            break;
        }
        bool ok = succeeded(r.get());
        failed = failed || !ok;
        // COMMIT in a failed transaction can succeed with the tag ROLLBACK, so the tag is checked
        // too.
        if (i + 1 == commands)
            committed = ok && std::string_view(PQcmdStatus(r.get())) == "COMMIT";
        else if (i > 0)
            results.push_back(std::move(r));
        // Reads the null that closes this command's results. Anything else means the answers no
        // longer line up with the commands, and reading stops.
        inStep = Result(PQgetResult(conn_)) == nullptr;
    }
    // The sync result follows the last command and must be read before libpq lets the connection
    // leave pipeline mode.
    Result sync(inStep ? PQgetResult(conn_) : nullptr);
    bool ended = sync && PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC && PQexitPipelineMode(conn_) == 1;
    // The commit's own answer decides: a link that breaks after it loses no stored upload.
    if (committed && !failed) {
        // Results do not depend on the connection, so they stay usable after it is closed.
        if (!ended) drop();
        return BatchOutcome::Committed;
    }
    results.clear();
    return endBatch(ended);
}

bool PgConnection::sendBatch(const std::string& name,
                             const std::vector<std::vector<std::string>>& paramLists) {
    if (PQenterPipelineMode(conn_) != 1 ||
        PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
        return false;
    for (const auto& params : paramLists) {
        auto values = pointers(params);
        if (PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                nullptr, 0) != 1)
            return false;
    }
    // The sync marks where the server resumes after an error; without it the skipped commands
    // would have no end.
    return PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
           PQpipelineSync(conn_) == 1;
}

// A batch that did not commit: rolled back for sure only when the link still answers.
PgConnection::BatchOutcome PgConnection::endBatch(bool ended) {
    // A failed run skips COMMIT and leaves the transaction open, hence the ROLLBACK. `ended` is
    // tested first because PQexec is not allowed in pipeline mode.
    bool clean = ended && PQstatus(conn_) == CONNECTION_OK &&
                 (PQtransactionStatus(conn_) == PQTRANS_IDLE || exec("ROLLBACK"));
    if (clean) return BatchOutcome::RolledBack;
    drop();
    StorageErrors::count();
    return BatchOutcome::Lost;
}

void PgConnection::drop() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    prepared_ = false;
}

bool PgConnection::exec(const std::string& sql) {
    Result r(conn_ && PQstatus(conn_) == CONNECTION_OK ? PQexec(conn_, sql.c_str()) : nullptr);
    if (succeeded(r.get())) return true;
    StorageErrors::count();
    return false;
}

PgConnection::Result PgConnection::select(const std::string& sql) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return nullptr;
    Result r(PQexec(conn_, sql.c_str()));
    // An error and an empty answer look the same to the caller, and neither is counted as a
    // storage error.
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) == 0) return nullptr;
    return r;
}

std::string PgConnection::lastError() const {
    return conn_ ? PQerrorMessage(conn_) : "no connection";
}

std::string PgConnection::hexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so bytes above 127 do not become negative indexes: 0xAB gives "ab".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}
