/*
 * Runs a built program in a child process, waits for its end and returns its exit status with what
 * it wrote. The two streams go to files in a temporary folder, not pipes, so a child that writes a
 * lot cannot block on a full pipe while the parent waits.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env) {
    TempDir outputs("birds-programs");
    const std::string outPath = outputs.file("out");
    const std::string errPath = outputs.file("err");
    const std::string exe = std::string(BIRDS_BIN_DIR) + "/" + program;
    pid_t child = fork();
    if (child == 0) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
        // Applied after the removals above, so a caller can put one of those variables back.
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails; _exit leaves without running the exit handlers copied
        // from the parent.
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // A child ended by a signal fails WIFEXITED, which leaves the status at -1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = outputs.read("out");
    run.err = outputs.read("err");
    return run;
}
