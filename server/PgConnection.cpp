#include "server/PgConnection.h"

#include "server/StorageErrors.h"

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
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.c_str());
    Result r(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                            nullptr, 0));
    ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        StorageErrors::count();
        return nullptr;
    }
    return r;
}

bool PgConnection::exec(const std::string& sql) {
    Result r(conn_ && PQstatus(conn_) == CONNECTION_OK ? PQexec(conn_, sql.c_str()) : nullptr);
    ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    StorageErrors::count();
    return false;
}

PgConnection::Result PgConnection::select(const std::string& sql) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return nullptr;
    Result r(PQexec(conn_, sql.c_str()));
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
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}
