#pragma once
// What one piece of hostile input costs: it is handled in a child process
// (so a hang or a crash fails the test instead of ending it, and its memory
// is its own), which reports its wall time, the most memory it held beyond
// what it started with, and the log lines it wrote. The numbers are printed
// for the record; tests hold memory to a bound and the time is never checked
// (the child is only stopped after a generous alarm, as a hang).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <exception>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace testsupport {

struct Footprint {
    bool finished = false;  // false: it crashed or hung
    double seconds = 0;
    double peakMiB = 0;     // resident memory above the start
    std::string log;        // every line it wrote, one per line
    int lines = 0;
};

namespace footprint_detail {
inline long StatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}
}  // namespace footprint_detail

inline Footprint Measure(const std::function<void()>& work, unsigned hangSeconds = 20) {
    Footprint f;
    int fds[2];
    if (pipe(fds) != 0) return f;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(hangSeconds);
        engine::Log::SetQuiet(true);
        std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts here
        const long start = footprint_detail::StatusKiB("VmRSS");
        std::ostringstream out;
        {
            engine::LogCapture log;
            auto t0 = std::chrono::steady_clock::now();
            try {
                work();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("threw: ") + e.what());
            }
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            long peak = footprint_detail::StatusKiB("VmHWM") - start;
            out << seconds << " " << (peak > 0 ? peak : 0) / 1024.0 << " " << log.Lines().size() << "\n";
            for (const auto& line : log.Lines()) out << line.text << "\n";
        }
        const std::string text = out.str();
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return f;
    std::istringstream in(text);
    in >> f.seconds >> f.peakMiB >> f.lines;
    in.ignore(1);
    std::ostringstream rest;
    rest << in.rdbuf();
    f.log = rest.str();
    f.finished = true;
    return f;
}

// How many times `fragment` occurs in `log`.
inline int Count(const std::string& log, const std::string& fragment) {
    int n = 0;
    for (size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) ++n;
    return n;
}

inline std::string Describe(const std::string& name, const Footprint& f) {
    char head[160];
    std::snprintf(head, sizeof head, "%-28s %7.3f s %7.1f MiB  ", name.c_str(), f.seconds, f.peakMiB);
    return head + (f.finished ? f.log : std::string("did not finish\n"));
}

}  // namespace testsupport
