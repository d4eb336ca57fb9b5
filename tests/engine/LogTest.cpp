#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using engine::Log;
using engine::LogCapture;

// What reaches a terminal or an editor is what the line holds: nothing that moves
// the cursor, reorders the line or is not UTF-8 goes out raw.
TEST(Log, EscapesControlsDirectionChangesAndBytesThatAreNotUtf8) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"csi \x1b[31m red", "csi \\x1b[31m red"},
        {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},
        {"c1 \xc2\x80 \xc2\x9f", "c1 \\u0080 \\u009f"},
        {"override \xe2\x80\xae" "txt.exe", "override \\u202etxt.exe"},
        {"embed \xe2\x80\xaa pop \xe2\x80\xac", "embed \\u202a pop \\u202c"},
        {"isolate \xe2\x81\xa6 \xe2\x81\xa9", "isolate \\u2066 \\u2069"},
        {"separator \xe2\x80\xa8 end", "separator \\u2028 end"},
        {"bad \xff byte", "bad \\xff byte"},
        {"cut short \xe2\x80", "cut short \\xe2\\x80"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"past the end \xf4\x90\x80\x80", "past the end \\xf4\\x90\\x80\\x80"},
        {"Москва, Ἀθῆναι, café, עברית, 😀", "Москва, Ἀθῆναι, café, עברית, 😀"},
        {"tab\tand\nnewline", "tab\\tand\\nnewline"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        log.Clear();
        Log::Info(c.in);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.out);
        EXPECT_EQ(engine::LogValue(c.in), std::string("\"") + c.out + "\"");
    }
}

// A log file that cannot be opened, or stops taking lines (a full disk), is said so
// once; the log goes on on stderr and the game with it.
TEST(Log, ALogFileThatFailsIsSaidSoOnce) {
    testsupport::TempDir dir("galleys-log");
    ASSERT_TRUE(dir.ok());
    LogCapture log;
    EXPECT_FALSE(Log::SetFile(dir.str() + "/no/such/folder/log.txt"));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning, "cannot be written"), 1) << log.Joined();
    Log::Info("still here");
    EXPECT_TRUE(log.Contains("still here"));

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    log.Clear();
    EXPECT_TRUE(Log::SetFile("/dev/full"));
    for (int i = 0; i < 5; ++i) Log::Info("line " + std::to_string(i));
    EXPECT_EQ(log.Count("cannot be written any more"), 1) << log.Joined();
    EXPECT_EQ(log.Count("line "), 5);
    Log::SetFile("");
}
