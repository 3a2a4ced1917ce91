#pragma once

#include <signal.h>

#include <functional>
#include <thread>

// SIGTERM and SIGINT, taken by one thread with sigwait.
class StopSignals {
public:
    // Blocks the signals in the calling thread, so every thread started after this inherits the block
    // and none of them is interrupted; also ignores SIGPIPE (a client that hangs up is seen as a
    // write error instead).
    StopSignals();

    // Calls `stop` on a thread of its own at the first stop signal, until the returned waiter goes.
    class Waiter {
    public:
        Waiter(const sigset_t& signals, std::function<void()> stop);
        // Wakes the waiting thread when the server ended by itself.
        ~Waiter();
        Waiter(const Waiter&) = delete;
        Waiter& operator=(const Waiter&) = delete;

    private:
        std::thread thread_;
    };
    Waiter callOnStop(std::function<void()> stop) const { return Waiter(signals_, std::move(stop)); }

private:
    sigset_t signals_;
};
