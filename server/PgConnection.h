#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// One libpq connection with the store's statements prepared on it. A broken connection is opened
// again (and its statements prepared again) before the next statement, so a database restart costs
// the requests in flight, not the server.
class PgConnection {
public:
    struct ResultDeleter {
        void operator()(PGresult* r) const { PQclear(r); }
    };
    using Result = std::unique_ptr<PGresult, ResultDeleter>;
    // Name and text of each prepared statement.
    using Statements = std::vector<std::pair<std::string, std::string>>;

    PgConnection(std::string uri, const Statements& statements);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // True when the connection is up with every statement prepared, reconnecting when it is not.
    bool ready();
    // Runs a prepared statement with text parameters; nothing when it failed.
    Result run(const std::string& name, const std::vector<std::string>& params);
    // How a batch ended. Lost: the link broke, so whether it was stored is unknown.
    enum class BatchOutcome { Committed, RolledBack, Lost };
    // Runs a prepared statement once per parameter list, all in one transaction sent in one go: one
    // round trip and one commit for the lot. When one run fails the whole batch is rolled back.
    // `results` holds each run's result when Committed.
    BatchOutcome runBatch(const std::string& name, const std::vector<std::vector<std::string>>& paramLists,
                          std::vector<Result>& results);
    // Runs plain SQL without parameters (transaction control, schema).
    bool exec(const std::string& sql);
    // Runs a plain query without parameters; nothing unless it returned at least one row.
    Result select(const std::string& sql);
    std::string lastError() const;

    // Bytes as a text parameter, for decode($n, 'hex') into a BYTEA column.
    static std::string hexBytes(const std::string& bytes);

private:
    bool prepareAll();
    bool sendBatch(const std::string& name, const std::vector<std::vector<std::string>>& paramLists);
    BatchOutcome endBatch(bool ended);
    // Closes a connection left in an unknown state; the next use opens a new one.
    void drop();

    std::string uri_;
    const Statements& statements_;
    PGconn* conn_ = nullptr;
    bool prepared_ = false;
};
