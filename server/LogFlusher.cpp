/*
 * A thread flushes stdout every 200 ms; the destructor waits for its last sleep and flush.
 */
#include "server/LogFlusher.h"

#include <chrono>
#include <cstdio>

LogFlusher::LogFlusher()
    : thread_([this] {
          while (running_) {
              std::this_thread::sleep_for(std::chrono::milliseconds(200));
              std::fflush(stdout);
          }
      }) {}

LogFlusher::~LogFlusher() {
    running_ = false;
    thread_.join();
}
