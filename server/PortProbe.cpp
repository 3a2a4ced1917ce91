#include "server/PortProbe.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PortProbe {

bool isTaken(const std::string& host, int port, std::string& error) {
    if (port == 0) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // An address that does not resolve is left to the real bind, which reports it.
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool taken = false;
    for (addrinfo* a = found; a && !taken; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Only address reuse (a port in TIME_WAIT is free), never port sharing.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 && errno == EADDRINUSE) {
            taken = true;
            error = "port " + std::to_string(port) + " on " + host + " is taken by another program";
        }
        close(fd);
    }
    freeaddrinfo(found);
    return taken;
}

}  // namespace PortProbe
