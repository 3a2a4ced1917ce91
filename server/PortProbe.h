#pragma once

#include <string>

// Whether another process already listens on HOST:PORT, asked before the database is opened so that
// a second server says so plainly, with its own exit status. The probe binds without port sharing,
// so it fails on any listener, and closes at once.
namespace PortProbe {
// True with `error` filled when the port is taken; port 0 (pick a free one) is never taken.
bool isTaken(const std::string& host, int port, std::string& error);
}  // namespace PortProbe
