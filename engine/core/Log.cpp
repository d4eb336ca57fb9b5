/*
 * Turns each message into one bounded, escaped line and hands it to stderr, an optional file and
 * the registered sinks. Info, Warning and Error go through Write, which cleans the text, does its
 * output under the state's mutex and calls the sinks once the lock is released. LogCapture is
 * built on that same path: its sink appends to a vector of its own, which the counting methods
 * then search.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/Context.h"

namespace engine {
namespace {

// The mutex guards the other fields; each function below that touches them locks it first. Sinks
// are keyed by id, so they run in the order they were added.
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    // Counts up and is not handed back, so removing an old id again cannot hit a newer sink.
    int nextId = 1;
    std::FILE* file = nullptr;
    bool quiet = false;
};

// Kept: the log outlives every reset, so a capture made before a game sees its lines.
LogState& State() { return Context::Get().Kept<LogState>(); }

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// Escapes control characters, so one message stays one line.
void AppendEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and caught by the c < 0x20 test.
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            // Two hex digits, high half first: byte 0x1b gives 1 and 11, written as 1b.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// Where to cut at most `limit` bytes without splitting a UTF-8 sequence.
size_t CutPoint(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // text[cut] is the first byte left out. While it is a continuation byte the cut moves back, so
    // with limit 200 and a three-byte character at 199 to 201 the result is 199.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

std::string CleanLine(const std::string& message) {
    bool clean = message.size() <= Log::kMaxLine;
    for (unsigned char c : message)
        if (c < 0x20 || c == 0x7f) clean = false;
    if (clean) return message;
    std::string_view text = message;
    // The cut counts raw bytes and comes before escaping, so no escape is split, though the
    // escaped line can exceed kMaxLine.
    size_t cut = CutPoint(text, Log::kMaxLine);
    std::string out;
    AppendEscaped(out, text.substr(0, cut));
    if (cut < text.size()) out += " ... (" + std::to_string(text.size() - cut) + " more bytes)";
    return out;
}

}  // namespace

std::string LogValue(std::string_view value) {
    size_t cut = CutPoint(value, Log::kMaxValue);
    std::string out = "\"";
    AppendEscaped(out, value.substr(0, cut));
    out += '"';
    if (cut < value.size()) out += " (+" + std::to_string(value.size() - cut) + " bytes)";
    return out;
}

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, const std::string& raw) {
    const std::string message = CleanLine(raw);
    std::map<int, Sink> sinks;
    {
        LogState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.quiet) std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
        if (s.file) {
            std::fprintf(s.file, "[%s] %s\n", LevelName(level), message.c_str());
            std::fflush(s.file);
        }
        // Copied so the sinks run unlocked: the mutex is not recursive, and a sink that logs or
        // removes itself would otherwise deadlock.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // If the open fails, file stays null and Write skips the mirror.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay at its address until the destructor removes the
    // sink.
    id_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

// An empty fragment is found in every string, so the default counts all lines of the level.
int LogCapture::CountLevel(LogLevel level, const std::string& fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::Joined() const {
    std::string out;
    for (const auto& l : lines_) out += std::string(LevelName(l.level)) + ": " + l.text + "\n";
    return out;
}

}  // namespace engine
