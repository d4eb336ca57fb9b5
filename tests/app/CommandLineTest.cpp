/*
 * Checks how a command line becomes run options or an exit code, and that a run which cannot start
 * ends with one line on stderr, code 2 and no store file. Parsing and unreadable scripts are
 * tested by direct calls; the missing display needs the real game binary in a child process, whose
 * environment can change without touching the test's own. When the options come back empty, the
 * exit code tells help (0) from a refusal (2).
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Run.h"
#include "engine/platform/GameLoop.h"
#include "engine/testing/VirtualDisplay.h"
#include "tests/support/TempDir.h"

namespace {

// The pointers in argv lead into the strings of args, a copy that lives until the parse returns.
// The program name goes in first, because inserting it later could move the strings.
app::CommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "galleys");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// What the game prints on stderr and its exit code, run with this environment change.
struct Ran {
    // The child's exit code, or -1 when the pipe could not be made or the child did not exit by
    // itself.
    int code;
    std::string err;
};
Ran RunGame(const std::vector<std::string>& args, const std::vector<std::string>& unset) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& name : unset) unsetenv(name.c_str());
        dup2(fds[1], 2);
        close(fds[0]);
        std::vector<std::string> all{engine::testing::GameBinary()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves without running the exit handlers or flushing
        // the stream buffers copied from the test process.
        _exit(127);
    }
    // The parent gives up its write end first, or read would never see the end of the output. It
    // drains the pipe before waiting, since a child could block on a full pipe and never exit.
    close(fds[1]);
    std::string err;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

}  // namespace

// Numbers are read whole and in range; anything else is refused with one line and code 2.
TEST(CommandLine, RefusesNumbersThatAreNotWholeOrOutOfRange) {
    // Several values sit just past a limit: 2147483648 is one more than a 32-bit int holds,
    // 4294967296 one more than an unsigned one. 4294967360 is 2^32 + 64, so cut to 32 bits it
    // would pass for a width of 64.
    const std::vector<std::vector<std::string>> refused = {
        {"--frames", "-5"},          {"--frames", "0x10"},         {"--frames", "+3"},
        {"--frames", " 3"},          {"--frames", "3 "},           {"--frames", "2147483648"},
        {"--frames", "1e3"},         {"--frames", ""},             {"--frames"},
        {"--size", "800x600junk"},   {"--size", "4294967360x720"}, {"--size", "800"},
        {"--size", "63x600"},        {"--size", "800x16385"},      {"--size", "x600"},
        {"--size", "-800x600"},      {"--seed", "-1"},             {"--seed", "4294967296"},
        {"--seed", "1.5"},           {"--seed", "0x1"},            {"--scene", ""},
        {"--no-such-option"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " \"" + args[1] + "\"" : ""));
        testing::internal::CaptureStderr();
        const app::CommandLine line = Parse(args);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(line.options);
        EXPECT_EQ(line.exitCode, 2);
        EXPECT_NE(err.find("galleys: "), std::string::npos) << err;
        EXPECT_NE(err.find(args.front()), std::string::npos) << err;
    }
}

// Everything the tools, tests and benchmarks pass is taken as meant.
TEST(CommandLine, TakesWhatTheToolsPass) {
    const app::CommandLine line =
        Parse({"--headless", "--frames", "0", "--size", "640x360", "--seed", "4294967295", "--script", "play.txt",
               "--fixed-step", "--scene", "Gallery", "--log", "log.txt", "--dump", "out.json"});
    ASSERT_TRUE(line.options);
    const engine::RunOptions& o = *line.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    // The largest seed taken; one more is refused in the test above.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.scriptPath, "play.txt");
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(o.scene, "Gallery");

    const app::CommandLine other = Parse({"--frames", "20", "--size", "1280x720", "--seed", "1"});
    ASSERT_TRUE(other.options);
    EXPECT_EQ(other.options->frames, 20);
    EXPECT_EQ(other.options->seed, 1u);
    EXPECT_FALSE(other.options->fixedStep);
}

TEST(CommandLine, HelpListsTheOptionsTheScriptCommandsAndTheKeysAndExitsWell) {
    testing::internal::CaptureStdout();
    const app::CommandLine line = Parse({"--help"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(line.options);
    EXPECT_EQ(line.exitCode, 0);
    for (const char* part : {"--fixed-step", "--headless", "xvfb-run", "tap-object NAME", "hold-key NAME FRAMES",
                             "dump FILE", "A-Z", "F1-F12", "Space", "AC Back", "any case"})
        EXPECT_NE(out.find(part), std::string::npos) << part;
}

// A script that cannot be read stops the run before anything is opened: a folder,
// a device that never ends, a file past the cap.
TEST(CommandLine, AScriptThatCannotBeReadIsRefusedAtOnce) {
    testsupport::TempDir dir("galleys-script");
    ASSERT_TRUE(dir.ok());
    const std::string big = dir.str() + "/big.txt";
    std::FILE* f = std::fopen(big.c_str(), "w");
    ASSERT_TRUE(f);
    const std::string line(1023, '#');
    // Each line is 1023 characters and a newline, so 1025 of them make 1,049,600 bytes, 1024 past
    // the 1 MiB cap.
    for (int i = 0; i < 1025; ++i) std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
    struct Case {
        std::string path, says;
    };
    for (const Case& c : {Case{dir.str(), "is a folder"}, Case{"/dev/zero", "longer than 1 MiB"},
                          Case{big, "longer than 1 MiB"}, Case{dir.str() + "/none.txt", "cannot be read"}}) {
        SCOPED_TRACE(c.path);
        engine::RunOptions o;
        o.headless = true;
        o.scriptPath = c.path;
        // The store would be made in the temporary folder, so its absence shows that the run
        // stopped before opening it.
        o.storePath = dir.str() + "/prefs.sqlite";
        testing::internal::CaptureStderr();
        EXPECT_EQ(app::RunGame(o), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(std::filesystem::exists(o.storePath));  // nothing was opened
    }
}

// Without a display the game does not open an invisible window: one line naming
// --headless and xvfb-run, code 2, and no store touched.
TEST(CommandLine, WithoutADisplayTheGameSaysSoAndExits) {
    // SDL can draw straight to a screen through /dev/dri without a display server, and the game
    // could then start.
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a console screen of its own";
    testsupport::TempDir dir("galleys-nodisplay");
    ASSERT_TRUE(dir.ok());
    const std::string store = dir.str() + "/prefs.sqlite";
    // With all three unset, SDL is given neither a display server nor a driver by name.
    const Ran ran = RunGame({"--store", store, "--data", dir.str(), "--frames", "1"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(ran.code, 2);
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_NE(ran.err.find("--headless"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("xvfb-run"), std::string::npos) << ran.err;
    EXPECT_FALSE(std::filesystem::exists(store));

    // A display that does not answer is said so too; a driver asked for by name is kept.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    const std::string x11 = engine::WindowUnavailable();
    EXPECT_NE(x11.find("x11"), std::string::npos) << x11;
    EXPECT_NE(x11.find("--headless"), std::string::npos) << x11;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(engine::WindowUnavailable(), "");
    unsetenv("SDL_VIDEODRIVER");
}
