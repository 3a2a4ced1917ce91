#pragma once

#include <string>

// A private PostgreSQL cluster in a scratch folder, reached only through a socket in that folder, for
// the lifetime of the test process. Made with Debian's initdb and pg_ctl; as root they run as the
// postgres user, since PostgreSQL refuses to run as root.
class PostgresCluster {
public:
    // The one cluster of this process, started on first use; nothing when it cannot start.
    static PostgresCluster* shared();
    ~PostgresCluster();

    // A fresh, empty database; returns its postgresql:// address, or "" on failure.
    std::string newDatabase();
    // Stops the cluster, cutting every connection, and starts it again; true when it is back.
    bool restart();
    // Stops the cluster, cutting every connection, until startAgain(); true when it is down.
    bool stop();
    bool startAgain();

private:
    PostgresCluster() = default;
    bool start();
    std::string address(const std::string& database) const;

    std::string dir_;
    std::string bin_;
    bool running_ = false;
    int databases_ = 0;
};
