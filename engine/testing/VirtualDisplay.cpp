/*
 * Provides an X display and runs the game on it as a child process. Start() either adopts
 * $DISPLAY, leaving pid_ at -1 so the destructor stops nothing, or forks Xvfb and learns its
 * number through a pipe. RunGameOnDisplay takes only the name, so an owned server's object must
 * outlive the run.
 */
#include "engine/testing/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine::testing {

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool VirtualDisplay::Start() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
        name_ = d;
        return true;
    }
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held this write end, an Xvfb that died early would never show as end of
    // file on the read end.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return false;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The 15 seconds apply to each wait for a byte. "99" and a newline give ":99"; a timeout or
    // early exit with no digits makes Start() fail.
    while (poll(&p, 1, 15000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) return false;
    name_ = ":" + number;
    return true;
}

std::string GameBinary() {
    if (const char* b = std::getenv("GALLEYS_BINARY"); b && *b) return b;
    std::error_code ec;
    return (std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "galleys").string();
}

int RunGameOnDisplay(const std::string& display, const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        // The final 0 keeps a value the caller already set, while DISPLAY above is replaced.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
        std::vector<std::string> all{GameBinary()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // 1200 polls of 100 ms make the two minutes. Death by a signal also gives -1.
    for (int waited = 0; waited < 1200; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

}  // namespace engine::testing
