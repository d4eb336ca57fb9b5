// Draws "OceanView" in a real window (an X server without a screen when there
// is no display), takes two pictures a second apart and checks that the sea is
// shaded water that moves under a still sky.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// $DISPLAY, or an Xvfb of our own on a free display number.
class Display {
public:
    ~Display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Start() {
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
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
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
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

std::string GameBinary() {
    if (const char* b = std::getenv("GALLEYS_BINARY"); b && *b) return b;
    std::error_code ec;
    return (fs::canonical("/proc/self/exe", ec).parent_path() / "galleys").string();
}

// The exit code, or -1 when the game had to be stopped.
int RunGame(const std::string& display, std::vector<std::string> args) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        // In a sanitizer build the window libraries' own leaks would set the exit code.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
        args.insert(args.begin(), GameBinary());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    for (int waited = 0; waited < 1200; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Luma and colour sums over rows [y0, y1) of a picture.
struct Region {
    double r = 0, g = 0, b = 0, luma = 0, lumaSq = 0;
    long n = 0;
    double mean() const { return luma / n; }
    double deviation() const { return std::sqrt(std::max(0.0, lumaSq / n - mean() * mean())); }
};

class Picture {
public:
    explicit Picture(const fs::path& path) {
        if (SDL_Surface* raw = IMG_Load(path.string().c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    const uint8_t* At(int x, int y) const { return static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4; }
    static double Luma(const uint8_t* p) { return 0.3 * p[0] + 0.6 * p[1] + 0.1 * p[2]; }
    Region Rows(int y0, int y1) const {
        Region out;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < s_->w; ++x) {
                const uint8_t* p = At(x, y);
                const double l = Luma(p);
                out.r += p[0], out.g += p[1], out.b += p[2], out.luma += l, out.lumaSq += l * l;
                ++out.n;
            }
        return out;
    }
    // Mean absolute luma difference to another picture of the same size over rows [y0, y1).
    double Difference(const Picture& o, int y0, int y1) const {
        double sum = 0;
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < s_->w; ++x, ++n) sum += std::abs(Luma(At(x, y)) - Luma(o.At(x, y)));
        return sum / n;
    }

private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace

TEST(OceanPictureTest, SeaIsShadedWaterThatMovesUnderAStillSky) {
    if (access(GameBinary().c_str(), X_OK) != 0) GTEST_SKIP() << "no game binary at " << GameBinary();
    Display display;
    if (!display.Start()) GTEST_SKIP() << "no X display and no Xvfb";

    const fs::path dir = fs::temp_directory_path() / ("galleys-ocean-picture-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream script(dir / "shots.txt");
        script << "wait 30\nscreenshot " << (dir / "a.png").string() << "\nwait 60\nscreenshot "
               << (dir / "b.png").string() << "\n";
    }
    const fs::path log = dir / "game.log";
    const int code = RunGame(display.name(), {"--scene", "OceanView", "--size", "640x360", "--script",
                                              (dir / "shots.txt").string(), "--data", (dir / "data").string(),
                                              "--store", (dir / "prefs.sqlite").string(), "--log", log.string()});
    ASSERT_EQ(code, 0);

    // The sea's program built: a broken one is logged and drawn as plain "Lit".
    std::ifstream logFile(log);
    std::stringstream logText;
    logText << logFile.rdbuf();
    EXPECT_EQ(logText.str().find("Ocean/Water"), std::string::npos) << logText.str();

    Picture a(dir / "a.png"), b(dir / "b.png");
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    const int h = a.height();
    // The camera looks over the sea towards the horizon: sky above, water in the lower part.
    const Region sky = a.Rows(0, h / 5), sea = a.Rows(h * 3 / 5, h);
    EXPECT_GT(sea.b, sea.r * 1.3) << "water is blue-green";
    EXPECT_LT(sea.mean(), sky.mean()) << "the water is darker than the sky above it";
    EXPECT_GT(sea.deviation(), 6.0) << "waves are shaded, not one flat colour";
    EXPECT_GT(a.Difference(b, h * 3 / 5, h), 2.0) << "the sea moves";
    EXPECT_LT(a.Difference(b, 0, h / 5), 0.5) << "the sky stands still";

    std::error_code ec;
    fs::remove_all(dir, ec);
}
