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

#include "engine/testing/VirtualDisplay.h"
#include "tests/support/PictureFile.h"

namespace fs = std::filesystem;

namespace {

// Luma and colour sums over rows [y0, y1) of a picture.
struct Region {
    double r = 0, g = 0, b = 0, luma = 0, lumaSq = 0;
    long n = 0;
    double mean() const { return luma / n; }
    double deviation() const { return std::sqrt(std::max(0.0, lumaSq / n - mean() * mean())); }
};

class Picture : public picturetest::PictureFile {
public:
    explicit Picture(const fs::path& path) : PictureFile(path.string()) {}
    const uint8_t* At(int x, int y) const { return Pixel(x, y); }
    static double Luma(const uint8_t* p) { return 0.3 * p[0] + 0.6 * p[1] + 0.1 * p[2]; }
    Region Rows(int y0, int y1) const {
        Region out;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width(); ++x) {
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
            for (int x = 0; x < width(); ++x, ++n) sum += std::abs(Luma(At(x, y)) - Luma(o.At(x, y)));
        return sum / n;
    }
};

}  // namespace

TEST(OceanPictureTest, SeaIsShadedWaterThatMovesUnderAStillSky) {
    const std::string binary = engine::testing::GameBinary();
    if (access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "no game binary at " << binary;
    engine::testing::VirtualDisplay display;
    if (!display.Start()) GTEST_SKIP() << "no X display and no Xvfb";

    const fs::path dir = fs::temp_directory_path() / ("galleys-ocean-picture-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream script(dir / "shots.txt");
        script << "wait 30\nscreenshot " << (dir / "a.png").string() << "\nwait 60\nscreenshot "
               << (dir / "b.png").string() << "\n";
    }
    const fs::path log = dir / "game.log";
    const int code = engine::testing::RunGameOnDisplay(display.name(), {"--scene", "OceanView", "--size", "640x360", "--script",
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
