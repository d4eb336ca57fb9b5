// Draws "OceanView" in a real window (an X server without a screen when there
// is no display), takes two pictures a second apart and checks that the sea is
// shaded water that moves under a still sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/support/HarnessFixture.h"
#include "tests/support/PictureFile.h"
#include "tests/support/WindowedRun.h"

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
    picturetest::WindowedRun run("ocean-picture");
    const std::string why = run.Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;

    testsupport::WriteFile(run.File("shots.txt"), "wait 30\nscreenshot " + run.File("a.png") + "\nwait 60\nscreenshot " +
                                                      run.File("b.png") + "\n");
    ASSERT_EQ(run.Run({"--scene", "OceanView", "--size", "640x360", "--script", run.File("shots.txt")}), 0);

    // The sea's program built: a broken one is logged and drawn as plain "Lit".
    const std::string logText = run.Log();
    EXPECT_EQ(logText.find("Ocean/Water"), std::string::npos) << logText;

    PictureFile a(run.File("a.png")), b(run.File("b.png"));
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
}
