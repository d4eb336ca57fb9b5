/*
 * Runs the CMake mirror script on a small tree in a temporary folder, edits the tree, runs it
 * again and compares the copy with what should remain.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A file that cannot be opened reads as "", so a missing copy shows up as a failed comparison.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Mirror(const fs::path& src, const fs::path& dst) {
    // CMake needs the -D definitions before -P for the script to see them; the quotes keep paths
    // with spaces whole.
    const std::string cmd = "cmake -DSRC='" + src.string() + "' -DDST='" + dst.string() + "' -P '" +
                            std::string(GALLEYS_SOURCE_DIR) + "/tools/mirror_content.cmake' > /dev/null";
    return std::system(cmd.c_str());
}

}  // namespace

// The build's copy of content/ follows it: a file removed from content/ (and
// a folder left empty) leaves the copy too, a changed file is copied again.
TEST(ContentMirror, TheBuildsCopyLosesWhatContentLosesAndTakesWhatChanged) {
    testsupport::TempDir dir("galleys-mirror");
    ASSERT_TRUE(dir.ok());
    const fs::path src = fs::path(dir.path()) / "content", dst = fs::path(dir.path()) / "build" / "content";
    Write(src / "XML_Store/XML_ship/health_ship.xml", "<ships/>");
    Write(src / "Old/gone.png", "picture");
    Write(src / "kept.txt", "one");
    ASSERT_EQ(Mirror(src, dst), 0);
    EXPECT_EQ(Read(dst / "Old/gone.png"), "picture");

    fs::remove_all(src / "Old");
    // "two" is as long as "one", so the file's size alone would not reveal the change.
    Write(src / "kept.txt", "two");
    ASSERT_EQ(Mirror(src, dst), 0);
    EXPECT_FALSE(fs::exists(dst / "Old/gone.png"));
    EXPECT_FALSE(fs::exists(dst / "Old"));
    EXPECT_EQ(Read(dst / "kept.txt"), "two");
    // A file untouched between the runs must survive the removal pass.
    EXPECT_EQ(Read(dst / "XML_Store/XML_ship/health_ship.xml"), "<ships/>");
}
