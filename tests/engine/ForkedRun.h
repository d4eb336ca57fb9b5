#pragma once
// Plays a piece of the game in a child process that the store kills with
// SIGKILL at a chosen write point, as a crash or the system would.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PersistentStore.h"

namespace forked {

enum class Ending { Killed, Finished, Failed };

// Runs `play` in a child with the kill armed at write point `point` (0: none).
// With `points`, a child that finishes reports how many write points it passed.
// A killed child cleans nothing up: its temporary folders go under `scratch`.
inline Ending Run(const std::string& scratch, long point, const std::function<void()>& play,
                  long* points = nullptr) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return Ending::Failed;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        setenv("TMPDIR", scratch.c_str(), 1);
        engine::Log::SetQuiet(true);
        engine::PersistentStore::KillAtWritePoint(point);
        play();
        long n = engine::PersistentStore::WritePoints();
        ssize_t written = write(pipeFd[1], &n, sizeof n);
        _exit(written == sizeof n ? 0 : 1);
    }
    close(pipeFd[1]);
    long n = 0;
    bool got = read(pipeFd[0], &n, sizeof n) == sizeof n;
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ending::Killed;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !got) return Ending::Failed;
    if (points) *points = n;
    return Ending::Finished;
}

}  // namespace forked
