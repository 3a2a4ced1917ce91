#pragma once

#include <httplib.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// A cluster started by deploy/local-cluster in a scratch folder and stopped with everything in it when
// the object goes.
class LocalCluster {
public:
    // "" when nginx or PostgreSQL cannot run here: the reason, for a test to skip with.
    static std::string missingPrograms();

    LocalCluster();
    ~LocalCluster();
    LocalCluster(const LocalCluster&) = delete;
    LocalCluster& operator=(const LocalCluster&) = delete;

    // `local-cluster start` with the build's server and content, nginx on a free port, the given
    // settings for every process and the extra arguments; false (with the script's output in
    // output()) when it failed.
    bool start(const std::string& settings, const std::vector<std::string>& arguments);
    // Runs `local-cluster COMMAND DIR ARGUMENTS...`; its exit status.
    int run(const std::string& command, const std::vector<std::string>& arguments = {});
    const std::string& output() const { return output_; }

    // A value of DIR/cluster.env ("DB", "NGINX_URL", ...).
    std::string value(const std::string& key) const;
    int nginxPort() const;
    std::vector<int> serverPorts() const;
    // The pid in DIR/server-I.pid (I from 1), or -1.
    int serverPid(int i) const;
    std::string serverLog(int i) const;
    const std::string& dir() const { return dir_; }

    // True while the process runs; one that has ended but was not reaped yet counts as gone.
    static bool running(int pid);
    // A keep-alive client for nginx's public side, or for one process's own port; one per thread.
    static httplib::Client client(int port);

private:
    TempDir root_{"birds-cluster-test"};
    std::string dir_;
    std::string output_;
    std::map<std::string, std::string> env_;
    bool started_ = false;
};
