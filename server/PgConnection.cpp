#include "server/PgConnection.h"

PgConnection::PgConnection(std::string uri, const Statements& statements)
    : uri_(std::move(uri)), statements_(statements) {}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

bool PgConnection::ready() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK && prepared_) return true;
    if (conn_) PQfinish(conn_);
    prepared_ = false;
    conn_ = PQconnectdb(uri_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) return false;
    prepared_ = prepareAll();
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
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.c_str());
    Result r(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                            nullptr, 0));
    if (!r) return nullptr;
    ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) return nullptr;
    return r;
}

bool PgConnection::exec(const std::string& sql) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return false;
    Result r(PQexec(conn_, sql.c_str()));
    if (!r) return false;
    ExecStatusType status = PQresultStatus(r.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string PgConnection::lastError() const {
    return conn_ ? PQerrorMessage(conn_) : "no connection";
}
