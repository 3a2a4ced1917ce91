#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Uploads wait here for the store's writer threads. A writer takes what is queued and commits it as
// one batch, so a busy process pays one commit (one WAL flush) per batch rather than one per upload.
// The writers at work follow the load: one while it keeps up, one more for every `startsAnother`
// uploads that queue while the others write, up to `maxWriters`. Few writers mean few commits; more
// let the database run the uploads side by side instead of one after another in one backend.
class PostgresCatchQueue {
public:
    struct Upload {
        int ownerNo = 0;
        long week = 0;
        std::vector<std::string> params;
    };
    using Done = std::function<void(std::optional<int> failCount)>;
    // Stores a batch and gives each upload's answer, in the batch's order.
    using Writer = std::function<std::vector<std::optional<int>>(const std::vector<const Upload*>&)>;

    PostgresCatchQueue(Writer write, size_t maxBatch, size_t startsAnother, int maxWriters);
    // Writes what is still queued, then ends the writers.
    ~PostgresCatchQueue();
    PostgresCatchQueue(const PostgresCatchQueue&) = delete;
    PostgresCatchQueue& operator=(const PostgresCatchQueue&) = delete;

    // `done` gets the answer on a writer thread once the upload is committed or has failed. False,
    // with nothing queued, once the queue is stopping.
    bool submit(Upload upload, Done& done);
    // Uploads waiting for a writer, not counting those being written.
    int queued();

private:
    struct Pending {
        Upload upload;
        Done done;
    };
    void callWriter();
    void writerLoop();
    void writeBatch(std::unique_lock<std::mutex>& lock);

    Writer write_;
    size_t maxBatch_;
    size_t startsAnother_;
    int maxWriters_;
    std::mutex mutex_;
    std::condition_variable called_;
    std::vector<Pending> queue_;
    std::vector<std::thread> threads_;
    int writing_ = 0;  // writers at work
    int calls_ = 0;    // writers called that have not started yet
    bool stopping_ = false;
};
