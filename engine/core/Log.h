#pragma once
// Developer log. One line per event; tests can capture what was written.
// A line never spans lines: control characters in a message are escaped
// ("\n", "\x1b"), and so are C1 controls, bidirectional overrides and
// isolates ("\u009b", "\u202e") and bytes that are not UTF-8 ("\xff"); a
// message longer than kMaxLine is cut.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A value from outside (store, data file, path) as a log line shows it: in
// double quotes, control characters escaped, cut after kMaxValue bytes with a
// note of how much was left out.
std::string LogValue(std::string_view value);

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static constexpr size_t kMaxValue = 200;
    static constexpr size_t kMaxLine = 2000;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    // Extra sink (besides stderr / the log file); returns an id for RemoveSink.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Mirrors every line into this file (appending); empty path stops it. A
    // file that cannot be opened, or later written, is said so once (and then
    // the log goes to stderr only); false when it cannot be opened.
    static bool SetFile(const std::string& path);
    // Silences stderr output (tests keep their output readable).
    static void SetQuiet(bool quiet);
};

// Collects log lines while it lives; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    // Lines of one level (or all when level is omitted) that contain the fragment.
    int Count(const std::string& fragment) const;
    int CountLevel(LogLevel level, const std::string& fragment = "") const;
    bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
    std::string Joined() const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<Line> lines_;
};

}  // namespace engine
