#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::FILE* file = nullptr;
    bool quiet = false;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, const std::string& message) {
    std::map<int, Sink> sinks;
    {
        LogState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.quiet) std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
        if (s.file) {
            std::fprintf(s.file, "[%s] %s\n", LevelName(level), message.c_str());
            std::fflush(s.file);
        }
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
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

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
