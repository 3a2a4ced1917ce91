/*
 * Plays robot sessions one after another on a single data folder and checks after each one that
 * nothing was lost or broken. run() draws a fault and sometimes a kill point, prepares the proxy
 * or the stored files for it, and calls session(), which forks the player, works the server while
 * it waits and then judges the outcome. The player reports through lines in its log, and its exit
 * status tells how it ended. The acknowledged records and the unit bookkeeping grow from session
 * to session, so sessions cannot be reordered or run side by side. One generator makes every
 * random choice here, so an added or moved draw changes what a seed plays from there on.
 */
#include "tests/soak/SoakController.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "FaultyProxy.h"
#include "RealServer.h"
#include "common/CsvTable.h"
#include "game/data/Database.h"
#include "tests/soak/AckedRecords.h"
#include "tests/soak/KillPoint.h"
#include "tests/soak/SmallDisk.h"
#include "tests/soak/SoakChecks.h"
#include "tests/soak/SoakClock.h"

namespace {

// Real seconds one session may take before the game counts as no longer answering.
constexpr int kSessionSeconds = 900;
// Room a full disk leaves above what the data folder holds: a journal of one page does not fit.
constexpr uint64_t kDiskHeadroomBytes = 8 * 1024;
// A server that never answers holds each request this long before the connection drops.
constexpr int kHangSeconds = 15;

// The requests that spoilAll() spoils; an endpoint left out of this list keeps answering properly
// under the garbage, truncated and never-answering faults.
const char* const kEndpoints[] = {
    "owners.php",        "datadl.php",      "adRatio.php",    "check_weekly_ranking.php",
    "event_bird.php",    "ntimer_2016.php", "owner_name.php", "reg_record.php",
    "stage_ranking.php", "ranking.php",     "ranking2.php",   "getlist.php"};

enum class Fault {
    None,
    Garbage,
    Truncated,
    ServerDown,
    NeverAnswers,
    ClockForward,
    ClockBack,
    DiskFull,
    DamagedFile
};
// Looked up with at(), which throws for a missing key, so a new fault needs a name here as well as
// a place in pickFault().
const std::map<Fault, const char*> kFaultNames = {
    {Fault::None, "none"},
    {Fault::Garbage, "garbage answers"},
    {Fault::Truncated, "truncated answers"},
    {Fault::ServerDown, "server down"},
    {Fault::NeverAnswers, "server never answers"},
    {Fault::ClockForward, "clock forwards by days"},
    {Fault::ClockBack, "clock backwards by hours"},
    {Fault::DiskFull, "full disk"},
    {Fault::DamagedFile, "damaged downloaded file"},
};

// The content paths the server lists ("dl/hd/NAME" for pictures and atlases, "dl/NAME" for data).
std::vector<std::string> contentPaths() {
    std::vector<std::string> paths;
    auto manifest = common::CsvTable::read(std::string(BIRDS_CONTENT_DIR) + "/server/manifest.csv", '\n');
    // Without a readable manifest the list is empty, and truncation then touches the endpoints
    // alone. Rows with fewer than three fields are skipped.
    for (const auto& row : manifest ? manifest->rows : std::vector<std::vector<std::string>>{})
        if (row.size() >= 3) paths.push_back((row[2] == "3" ? "dl/" : "dl/hd/") + row[1]);
    return paths;
}

// Filled twice for each session: session() first collects what it saw from outside, then takes
// over what readLog() found and puts its own violations in front.
struct SessionResult {
    int steps = 0;
    double days = 0;
    bool killed = false;
    bool finished = false;
    std::vector<std::string> violations;
    // The last balance the screens showed, and what was stored at the kill.
    std::optional<Coins> ledger, killCoins;
    // Every reading of the units, in order; the one at the kill last.
    std::vector<Units> units;
    double longestFrame = 0;
    Coins credited, charged;
    // What the robot did ("did WHAT" lines), by what.
    std::map<std::string, int> done;
};

std::string after(const std::string& line, const char* start) {
    return line.substr(std::string(start).size());
}

// Recognises lines by how they start and passes over anything else, since the player's stdout and
// stderr share this log. For a line that can come more than once, such as the ledger, the last one
// stands, while violations and unit readings are all kept. A log that cannot be opened gives the
// default result.
SessionResult readLog(const std::string& path) {
    SessionResult r;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("step ", 0) == 0)
            ++r.steps;
        else if (line.rfind("days ", 0) == 0)
            r.days = std::atof(line.c_str() + 5);
        else if (line.rfind("violation ", 0) == 0)
            r.violations.push_back(line);
        else if (line.rfind("did ", 0) == 0)
            ++r.done[line.substr(4)];
        else if (line == "session done")
            r.finished = true;
        else if (line.rfind("ledger ", 0) == 0)
            r.ledger = CoinLedger::parse(after(line, "ledger "));
        else if (line.rfind("kill-coins ", 0) == 0)
            r.killCoins = CoinLedger::parse(after(line, "kill-coins "));
        else if (line.rfind("units", 0) == 0 || line.rfind("kill-units", 0) == 0)
            r.units.push_back(UnitLedger::parse(
                line.substr(line.find(' ') == std::string::npos ? line.size() : line.find(' ') + 1)));
        else if (line.rfind("longest frame ", 0) == 0)
            r.longestFrame = std::atof(after(line, "longest frame ").c_str());
        else if (line.rfind("killed at ", 0) == 0)
            r.killed = true;
        else if (line.rfind("booked ", 0) == 0) {
            // Four numbers in fixed order: feathers and eggs credited, then feathers and eggs
            // charged. "booked 300 2 200 1" means 300 feathers and 2 eggs came in, 200 feathers
            // and 1 egg went out.
            std::stringstream booked(after(line, "booked "));
            booked >> r.credited.feathers >> r.credited.eggs >> r.charged.feathers >> r.charged.eggs;
        }
    }
    return r;
}

class Soak {
public:
    explicit Soak(const SoakOptions& o) : o_(o), random_(o.seed), content_(contentPaths()) {}
    int run();

private:
    Fault pickFault();
    void spoilAll(const FaultyProxy::Fault& fault, bool content);
    void damageStoredFile();
    SessionResult session(int number, Fault fault, const std::optional<KillPoint>& kill);
    bool startServer();
    // What a restarted game finds must be what the sessions before left.
    void checkCarriedOver(const SessionResult& r, Fault fault, std::vector<std::string>& found);
    std::string clockFile() const { return work_ + "clock-ahead"; }

    // A reference, so the options must outlive this object; soak() keeps both within one call.
    const SoakOptions& o_;
    std::mt19937 random_;
    std::vector<std::string> content_;
    std::string work_, data_;
    std::unique_ptr<RealServer> server_;
    FaultyProxy proxy_;
    // Filled by the proxy's observer as answers pass through, and compared with the server's
    // database after each session.
    AckedRecords acked_;
    UnitLedger units_;
    double longestFrame_ = 0;
    Coins credited_, charged_;
};

Fault Soak::pickFault() {
    // The first session is the new player's first start, played without faults so that there is a
    // game to spoil.
    static const Fault kinds[] = {Fault::None,       Fault::Garbage,      Fault::Truncated,
                                  Fault::ServerDown, Fault::NeverAnswers, Fault::ClockForward,
                                  Fault::ClockBack,  Fault::DiskFull,     Fault::DamagedFile};
    // Each of the nine kinds is equally likely, so about one later session in nine also runs
    // without a fault.
    return kinds[std::uniform_int_distribution<size_t>(0, std::size(kinds) - 1)(random_)];
}

void Soak::spoilAll(const FaultyProxy::Fault& fault, bool content) {
    for (const char* endpoint : kEndpoints) proxy_.spoil(endpoint, fault);
    if (content)
        for (const std::string& path : content_) proxy_.spoil(path, fault);
}

// Flips bytes in the middle of one stored content file, as a failing disk would.
void Soak::damageStoredFile() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data_)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".png" || ext == ".plist" || ext == ".csv"))
            files.push_back(entry.path());
    }
    if (files.empty()) return;
    // Directory order is unspecified; sorting makes the drawn index pick the same file again when
    // a seed is replayed.
    std::sort(files.begin(), files.end());
    const auto& victim = files[std::uniform_int_distribution<size_t>(0, files.size() - 1)(random_)];
    // Opening for both reading and writing keeps the contents; opening for output alone would
    // empty the file. A file of 1000 bytes gets bytes 500 to 503 overwritten and keeps its length.
    std::fstream f(victim, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(victim) / 2));
    f.write("\xde\xad\xbe\xef", 4);
}

// Used for the first start and for every restart. The proxy is pointed at the server's current
// address each time, while the player keeps using the proxy's own address throughout.
bool Soak::startServer() {
    if (!server_->start("rate_limit_per_second = 0\n")) return false;
    proxy_.forwardTo(server_->url());
    return true;
}

// Runs one player process from start to end and gathers everything wrong with it. The order at the
// end matters: the server is brought back, the small disk is copied back into the data folder, and
// only then are the files checked.
SessionResult Soak::session(int number, Fault fault, const std::optional<KillPoint>& kill) {
    const std::string log = work_ + "session-" + std::to_string(number) + ".log";
    SmallDisk disk;
    std::string diskError;
    // The mount is tried only for a full disk on a machine that allows it. If mounting is not
    // available the error stays empty and the player gets a file size limit instead; if the mount
    // itself fails, the player gets the same limit but the reason is also reported as a violation.
    const bool smallDisk = fault == Fault::DiskFull && SmallDisk::available() &&
                           disk.mount(data_, work_ + "disk/", kDiskHeadroomBytes, diskError);
    const std::string playData = smallDisk ? work_ + "disk/" : data_;
    std::vector<std::string> args = {o_.program,     "--play",
                                     "--seed",       std::to_string(o_.seed),
                                     "--session",    std::to_string(number),
                                     "--steps",      std::to_string(o_.stepsPerSession),
                                     "--data",       playData,
                                     "--resources",  std::string(BIRDS_CONTENT_DIR) + "/client",
                                     "--server",     proxy_.url(),
                                     "--clock-file", clockFile()};
    if (!o_.shotsDir.empty()) args.insert(args.end(), {"--shots", o_.shotsDir});
    // Drawn from only under the clock faults. Two days forwards become a shift of 172800 seconds,
    // five hours backwards become -18000.
    std::uniform_int_distribution<int> days(1, 3), hours(1, 12);
    if (fault == Fault::ClockForward)
        args.insert(args.end(), {"--clock-shift", std::to_string(86400 * days(random_))});
    if (fault == Fault::ClockBack)
        args.insert(args.end(), {"--clock-shift", std::to_string(-3600 * hours(random_))});
    if (fault == Fault::Garbage || fault == Fault::Truncated || fault == Fault::ServerDown ||
        fault == Fault::NeverAnswers)
        args.push_back("--server-faults");
    if (fault == Fault::DamagedFile) args.push_back("--content-faults");
    if (fault == Fault::DiskFull) args.push_back("--disk-full");
    if (fault == Fault::DiskFull && !smallDisk) args.push_back("--file-size-limit");
    if (kill) args.insert(args.end(), {"--kill-at", kill->text()});
    // How long a server fault lasts in real time, 5 to 30 seconds. With 20000, a server that goes
    // down does so after 5 seconds and is started again after 20.
    const int faultMs = std::uniform_int_distribution<int>(5000, 30000)(random_);

    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        std::vector<char*> argv;
        // The pointers lead into the strings of `args`, which stay untouched until execv replaces
        // the process; execv needs the closing null pointer to find the end.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when the program could not be started. _exit leaves without running the
        // exit handlers and destructors copied from the controller, and the parent reports status
        // 127 as an abnormal end.
        _exit(127);
    }
    SessionResult result;
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    bool serverStopped = false, serverDown = false;
    for (;;) {
        // Does not block, so the loop can stop and restart the server at its times while the
        // player runs; it looks again every 20 ms.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count();
        // The server goes down a while into the session and comes back later in it.
        if (fault == Fault::ServerDown && !serverDown && ms > faultMs / 4) {
            server_->stop();
            // `serverDown` stays set for the rest of the session so that the server goes down
            // once, while `serverStopped` is cleared as soon as a restart has been tried.
            serverStopped = serverDown = true;
        }
        // Server faults last a while: then the server answers as it should again.
        if (serverStopped && ms > faultMs) {
            if (!startServer()) result.violations.push_back("the server did not start again");
            serverStopped = false;
        }
        if (ms > faultMs) proxy_.healAll();
        if (ms > kSessionSeconds * 1000) {
            result.violations.push_back("the game stopped answering (session over " +
                                        std::to_string(kSessionSeconds) + " s)");
            ::kill(pid, SIGKILL);
            // Waiting again reaps the killed process and fills `status`. Unless the player had
            // announced a kill of its own, the session then also counts as ended abnormally.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A short session can end before its fault does, so spoiling is lifted and the server
    // restarted here; otherwise the next session would inherit them.
    proxy_.healAll();
    if (serverStopped && !startServer()) result.violations.push_back("the server did not start again");
    if (!diskError.empty()) result.violations.push_back("the small disk: " + diskError);
    if (smallDisk && !disk.unmount(diskError)) result.violations.push_back("the small disk: " + diskError);
    SessionResult logged = readLog(log);
    logged.violations.insert(logged.violations.begin(), result.violations.begin(), result.violations.end());
    result = logged;
    // The player kills itself at its point; only a SIGKILL that it announced counts as the seeded kill.
    result.killed = result.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // Exit codes 0 and 1 both count as an orderly end, as violations are taken from the log. A
    // crash, a signal that was not announced or any other code is reported.
    if (!result.killed && !(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)))
        result.violations.push_back("the game ended abnormally (status " + std::to_string(status) +
                                    "), see " + log);
    // Comes before checkCarriedOver(), which reads the units through a read-only connection: this
    // call opens the database read-write and so rolls back a journal left by the kill.
    for (const auto& v : databaseViolations(data_)) result.violations.push_back("after the session: " + v);
    checkCarriedOver(result, fault, result.violations);
    for (const auto& v : acked_.missingFrom(work_ + "server.db")) result.violations.push_back(v);
    return result;
}

// Compares the files with what the player last reported. With 2100 feathers last on screen and
// 2000 stored at the kill, the file may hold either amount, but 2050 is a violation. A session
// that logged no ledger line skips this comparison, and the checks for negative amounts still
// apply.
void Soak::checkCarriedOver(const SessionResult& r, Fault fault, std::vector<std::string>& found) {
    Coins file;
    for (const auto& v : settingsFileViolations(data_, &file)) found.push_back("after the session: " + v);
    // A full disk may keep the last changes from the file; the game said so when it could not write.
    if (r.ledger && fault != Fault::DiskFull && file != *r.ledger && !(r.killCoins && file == *r.killCoins))
        found.push_back(
            "after the session: the settings file holds " + CoinLedger::text(file) +
            " (feathers eggs) but the screens last showed " + CoinLedger::text(*r.ledger) +
            (r.killCoins ? " and " + CoinLedger::text(*r.killCoins) + " was stored at the kill" : ""));
    // The readings go in first and in order, so that units used up during play are booked before
    // the check. A difference from the last reading that shows up only in the database afterwards
    // is then a loss or a gain.
    for (const Units& reading : r.units) units_.saw(reading);
    const Units afterRestart = databaseUnits(data_);
    for (const auto& v : units_.check(afterRestart)) found.push_back("after the session: " + v);
    // What the restarted game finds is the start of the next session's bookkeeping.
    units_.saw(afterRestart);
}

int Soak::run() {
    // The seed and process id keep runs started at the same time in separate folders. Both forms
    // end in a slash because file names are appended directly.
    work_ = o_.workDir.empty() ? std::string("/tmp/birds-soak-") + std::to_string(o_.seed) + "-" +
                                     std::to_string(getpid()) + "/"
                               : std::filesystem::absolute(o_.workDir).string() + "/";
    data_ = work_ + "data/";
    proxy_.observe(
        [this](const std::string& path, const std::string& body, const FaultyProxy::Answer& given) {
            if (path == AckedRecords::kEndpoint) acked_.answered(body, given.status, given.body);
        });
    // Creates the work folder along with the data folder inside it, before the server is given
    // that work folder.
    std::filesystem::create_directories(data_);
    server_ = std::make_unique<RealServer>(work_);
    // The server's time answers follow the hours the player lets pass.
    proxy_.rewrite("ntimer_2016.php", [file = clockFile()](FaultyProxy::Answer& a) {
        a.body = timeAnswerAt(a.body, readGameTime(file));
    });
    if (!startServer()) {
        std::printf("soak seed %u: the server did not start\n", o_.seed);
        return 1;
    }
    std::map<std::string, int> faults, done;
    int sessions = 0, steps = 0, kills = 0, violations = 0;
    double days = 0;
    // Simulated days come from the players' logs, so the number of sessions is not known
    // beforehand, and the last one may run past the target.
    for (int number = 0; days < o_.days; ++number) {
        const Fault fault = number == 0 ? Fault::None : pickFault();
        std::optional<KillPoint> kill;
        // From the second session on, about one session in three also gets a kill point, whatever
        // its fault.
        if (number > 0 && std::uniform_int_distribution<int>(0, 2)(random_) == 0)
            kill = KillPoint::draw(random_, o_.stepsPerSession);
        if (fault == Fault::Garbage) {
            // Drawn here once rather than in the callback, so the order in which requests arrive
            // cannot shift the later draws of the run. Each answer gets a generator of its own
            // seeded with this value plus its length: the length is kept, and two answers of equal
            // length become the same bytes.
            const uint32_t garbageSeed = static_cast<uint32_t>(random_());
            spoilAll(
                [garbageSeed](FaultyProxy::Answer& a) {
                    std::mt19937 bytes(garbageSeed + static_cast<uint32_t>(a.body.size()));
                    for (char& c : a.body) c = static_cast<char>(bytes());
                },
                false);
        }
        // Content files are cut as well, unlike under the garbage and never-answering faults,
        // which leave downloads alone.
        if (fault == Fault::Truncated) spoilAll(FaultyProxy::cutInHalf, true);
        if (fault == Fault::NeverAnswers)
            spoilAll(
                [](FaultyProxy::Answer& a) {
                    std::this_thread::sleep_for(std::chrono::seconds(kHangSeconds));
                    FaultyProxy::refuse(a);
                },
                false);
        // The damage is done before the player starts, so the game meets it when it loads its
        // files. With no content stored yet nothing is damaged, though the player is still told to
        // expect it.
        if (fault == Fault::DamagedFile) damageStoredFile();
        ++faults[kFaultNames.at(fault)];
        const SessionResult r = session(number, fault, kill);
        ++sessions;
        steps += r.steps;
        days += r.days;
        if (r.killed) ++kills;
        longestFrame_ = std::max(longestFrame_, r.longestFrame);
        credited_.feathers += r.credited.feathers;
        credited_.eggs += r.credited.eggs;
        charged_.feathers += r.charged.feathers;
        charged_.eggs += r.charged.eggs;
        for (const auto& [what, count] : r.done) done[what] += count;
        for (const auto& v : r.violations) {
            std::printf("soak seed %u session %d (%s%s): %s\n", o_.seed, number, kFaultNames.at(fault),
                        kill ? (", killed at " + kill->text()).c_str() : "", v.c_str());
            ++violations;
        }
        // Output to a pipe or file is buffered in blocks; flushing shows each session's violations
        // as soon as it is over.
        std::fflush(stdout);
        // Ends a run whose sessions let too little simulated time pass: the condition first holds
        // after session 401, however many days are still to go.
        if (sessions > 400) break;
    }
    std::printf(
        "soak seed %u: %.1f simulated days, %d sessions, %d steps, %d kills survived, %d violations\n",
        o_.seed, days, sessions, steps, kills, violations);
    for (const auto& [name, count] : faults)
        std::printf("soak seed %u: fault %s x%d\n", o_.seed, name.c_str(), count);
    std::printf("soak seed %u: %d acknowledged records checked on the server, longest frame %.3f s real\n",
                o_.seed, acked_.count(), longestFrame_);
    std::printf("soak seed %u: ledger credited %ld feathers %ld eggs, charged %ld feathers %ld eggs\n",
                o_.seed, credited_.feathers, credited_.eggs, charged_.feathers, charged_.eggs);
    for (const auto& [what, count] : done)
        std::printf("soak seed %u: did %s x%d\n", o_.seed, what.c_str(), count);
    if (violations > 0) {
        std::printf(
            "soak seed %u: replay with soakbot --days %g --seed %u --steps %d --keep (work folder %s)\n",
            o_.seed, o_.days, o_.seed, o_.stepsPerSession, work_.c_str());
    } else if (!o_.keepWork) {
        // The server works in this folder, so it is stopped before the folder is removed. After a
        // violation the folder stays, with the logs and data that explain it.
        server_->stop();
        std::error_code ignored;
        std::filesystem::remove_all(work_, ignored);
    }
    return violations == 0 ? 0 : 1;
}

}  // namespace

int soak(const SoakOptions& options) {
    Soak s(options);
    return s.run();
}
