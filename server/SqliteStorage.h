#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/CatchFold.h"
#include "server/SqliteConnection.h"
#include "server/Storage.h"

// The embedded store: one SQLite file in WAL mode. Writes go through one connection in turn; reads
// take a connection from a pool so they run side by side.
class SqliteStorage : public Storage {
public:
    // Brings the tables up to the newest schema first. Nothing, with `error` filled, when the file
    // cannot be opened or migrated, or its schema is newer than this server knows.
    static std::unique_ptr<SqliteStorage> open(const std::string& path, SqliteSync sync, std::string& error);
    // The schema version open() leaves a database at.
    static int schemaVersion();
    ~SqliteStorage() override;

    std::optional<int> createOwner(const std::string& nickname, const std::string& uuid,
                                   const std::string& keyHash, std::time_t now) override;
    std::optional<std::string> ownerKeyHash(int ownerNo) override;
    std::vector<OwnerKey> newestOwnerKeys(int limit) override;
    bool renameOwner(int ownerNo, const std::string& nickname, std::time_t now) override;
    bool recordCatchLater(int ownerNo, const CatchRecord& record, long week, std::time_t now,
                          CatchDone& done) override;
    std::vector<RankRow> stageRanking(int area, int stage, int limit) override;
    std::vector<RankRow> weeklyRanking(long week, WeeklyList list, int limit) override;
    std::optional<WeeklyPlaces> takeWeeklyPlaces(int ownerNo, long week, std::time_t now) override;
    bool reachable() override;
    Load load() override;

private:
    class Reader;
    SqliteStorage(std::string path, SqliteSync sync, std::unique_ptr<SqliteConnection> writer);
    std::unique_ptr<SqliteConnection> acquireReader();
    void releaseReader(std::unique_ptr<SqliteConnection> connection);
    std::vector<RankRow> readRanking(const std::function<std::vector<RankRow>(SqliteConnection&)>& read);
    // Folds every logged catch into the tables now; false when it could not.
    bool foldNow();
    // Hands out an owner's places of a finished week, in the writer's open transaction.
    std::optional<WeeklyPlaces> storePlaces(int ownerNo, long week, std::time_t now);

    // Uploads go to one writer thread, which keeps the writer connection's pages hot in its own core's
    // cache. Uploads that arrive while a commit runs are written together by the next commit, so one
    // write of the log serves many requests. Each is told its own outcome after the commit, on the
    // writer thread, so no thread waits for it. Uploads only append to the log; fold_ brings the stage
    // bests and weekly totals up to it in bulk, in quiet moments.
    struct PendingCatch {
        int ownerNo;
        CatchRecord record;
        long week;
        std::time_t now;
        CatchDone done;
        std::optional<int> failCount;
    };
    void catchWriterLoop();
    // When waiting catches are to be folded: not at all, at the next quiet moment, or now.
    enum class FoldDue { No, WhenQuiet, Now };
    FoldDue commitCatches(std::vector<PendingCatch>& batch);
    FoldDue foldSlice();
    std::mutex queueMutex_;
    std::condition_variable queueFilled_;
    std::vector<PendingCatch> queue_;
    bool stopWriting_ = false;
    std::thread catchWriter_;
    // The outcomes go to their callers from a thread of their own, so the writer goes on to the next
    // commit at once.
    void catchAnswerLoop();
    std::mutex answersMutex_;
    std::condition_variable answersReady_;
    std::vector<PendingCatch> answers_;
    std::atomic<bool> answersQueued_{false};
    void awaitAnswers() const;
    bool stopAnswering_ = false;
    std::thread catchAnswerer_;

    std::string path_;
    SqliteSync sync_;
    std::mutex writerMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    CatchFold fold_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
    int readersOut_ = 0;

    // Moves committed pages from the log into the database file, off the request path.
    void checkpointLoop();
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};
