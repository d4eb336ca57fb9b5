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
#include "tests/support/HarnessFixture.h"

namespace fs = std::filesystem;

namespace {

using picturetest::PictureFile;
using picturetest::Rgb;

double Luma(Rgb c) { return 0.3 * c.r + 0.6 * c.g + 0.1 * c.b; }

// Luma and colour sums over rows [y0, y1) of a picture.
struct Region {
    double r = 0, g = 0, b = 0, luma = 0, lumaSq = 0;
    long n = 0;
    double mean() const { return luma / n; }
    double deviation() const { return std::sqrt(std::max(0.0, lumaSq / n - mean() * mean())); }
};

Region Rows(const PictureFile& pic, int y0, int y1) {
    Region out;
    pic.Visit(pic.Rows(y0, y1), [&](Rgb c) {
        const double l = Luma(c);
        out.r += c.r, out.g += c.g, out.b += c.b, out.luma += l, out.lumaSq += l * l;
        ++out.n;
    });
    return out;
}

// Mean absolute luma difference between two pictures of the same size over rows [y0, y1).
double Difference(const PictureFile& a, const PictureFile& b, int y0, int y1) {
    double sum = 0;
    long n = 0;
    a.Visit(b, a.Rows(y0, y1), [&](Rgb p, Rgb q) { sum += std::abs(Luma(p) - Luma(q)), ++n; });
    return sum / n;
}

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
    const std::string logText = testsupport::ReadFile(log);
    EXPECT_EQ(logText.find("Ocean/Water"), std::string::npos) << logText;

    PictureFile a((dir / "a.png").string()), b((dir / "b.png").string());
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    const int h = a.height();
    // The camera looks over the sea towards the horizon: sky above, water in the lower part.
    const Region sky = Rows(a, 0, h / 5), sea = Rows(a, h * 3 / 5, h);
    EXPECT_GT(sea.b, sea.r * 1.3) << "water is blue-green";
    EXPECT_LT(sea.mean(), sky.mean()) << "the water is darker than the sky above it";
    EXPECT_GT(sea.deviation(), 6.0) << "waves are shaded, not one flat colour";
    EXPECT_GT(Difference(a, b, h * 3 / 5, h), 2.0) << "the sea moves";
    EXPECT_LT(Difference(a, b, 0, h / 5), 0.5) << "the sky stands still";

    std::error_code ec;
    fs::remove_all(dir, ec);
}
