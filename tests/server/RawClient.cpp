/*
 * Drives one blocking TCP socket by hand and cuts raw bytes into HTTP answers. The constructor
 * connects, the send and read methods share fd_, and answersIn() works on what the readers
 * collected. Reads wait in poll() first, and the looping ones measure against one fixed deadline
 * from after(), so a peer that trickles bytes cannot stretch the wait.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

int millisLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    // Never negative, because poll() takes a negative timeout as waiting forever.
    return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

}  // namespace

RawClient::RawClient(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After a failed connect fd_ goes back to -1, which connected() reports and the destructor
    // skips.
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawClient::~RawClient() {
    if (fd_ >= 0) close(fd_);
}

bool RawClient::send(std::string_view data) {
    while (!data.empty()) {
        // The kernel may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed connection into an error instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void RawClient::shutdownWrite() {
    shutdown(fd_, SHUT_WR);
}

std::string RawClient::readUntilClosed(double seconds) {
    std::string got;
    auto end = after(seconds);
    char buffer[65536];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        // Timeout, close and error all return what has arrived so far; the caller cannot tell them
        // apart.
        if (poll(&p, 1, millisLeft(end)) <= 0) return got;
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return got;
        got.append(buffer, static_cast<size_t>(n));
    }
}

std::string RawClient::readSome(double seconds) {
    char buffer[65536];
    pollfd p{fd_, POLLIN, 0};
    // One wait and one recv, so a longer answer may come back only in part.
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return "";
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
}

bool RawClient::closedWithin(double seconds) {
    auto end = after(seconds);
    char buffer[4096];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, millisLeft(end)) <= 0) return false;
        // 0 is an orderly close and -1 an error such as a reset; both count as closed.
        if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
}

std::string RawClient::sendFlood(std::string_view head, std::string_view piece, size_t total,
                                 double seconds) {
    if (!send(head)) return "";
    auto end = after(seconds);
    std::string got;
    char buffer[65536];
    size_t sent = 0;
    size_t pieceAt = 0;  // pieces go out whole, however the socket splits them
    while (sent < total && Clock::now() < end) {
        pollfd p{fd_, POLLIN | POLLOUT, 0};
        if (poll(&p, 1, millisLeft(end)) <= 0) break;
        // Reading goes before writing, so an early answer is collected before more data is pushed
        // at a server that may be closing.
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) return got;
            got.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // MSG_DONTWAIT keeps a full send buffer from blocking past the deadline. The piece must
        // not be empty, since its size is the divisor below.
        ssize_t n = ::send(fd_, piece.data() + pieceAt, piece.size() - pieceAt, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        if (n > 0) {
            sent += static_cast<size_t>(n);
            pieceAt = (pieceAt + static_cast<size_t>(n)) % piece.size();
        }
    }
    // Allows at least one second for the answer, even when the flood used up the whole time.
    return got + readUntilClosed(std::max(1.0, static_cast<double>(millisLeft(end)) / 1000));
}

std::vector<RawClient::Answer> RawClient::answersIn(const std::string& stream) {
    std::vector<Answer> answers;
    size_t at = 0;
    while (at < stream.size()) {
        size_t end = stream.find("\r\n\r\n", at);
        // An incomplete head or anything but an HTTP/1.1 status line ends the split; answers found
        // before it are kept.
        if (end == std::string::npos || stream.compare(at, 9, "HTTP/1.1 ") != 0) break;
        Answer a;
        a.head = stream.substr(at, end + 4 - at);
        a.status = std::atoi(a.head.c_str() + 9);
        size_t length = 0;
        size_t cl = a.head.find("Content-Length: ");
        // The 16 skips "Content-Length: ", matched in exactly this case. Without it the length
        // stays 0, and the next answer must start right after the blank line.
        if (cl != std::string::npos) length = std::strtoul(a.head.c_str() + cl + 16, nullptr, 10);
        // substr stops at the end of the stream, so a cut-off body is returned short and the loop
        // then ends.
        a.body = stream.substr(end + 4, length);
        at = end + 4 + length;
        answers.push_back(std::move(a));
    }
    return answers;
}
