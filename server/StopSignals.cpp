/*
 * The stop signals are blocked, then collected by one waiting thread, so stop() runs as ordinary
 * code and not inside a signal handler.
 */
#include "server/StopSignals.h"

#include <pthread.h>

#include <csignal>

StopSignals::StopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

StopSignals::Waiter::Waiter(const sigset_t& signals, std::function<void()> stop)
    : thread_([signals, stop = std::move(stop)] {
          int signal = 0;
          sigwait(&signals, &signal);
          stop();
      }) {}

StopSignals::Waiter::~Waiter() {
    // This ends sigwait as a real signal would, so stop() also runs on this path, before join()
    // returns.
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
}
