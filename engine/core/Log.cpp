#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Context.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::FILE* file = nullptr;
    std::string filePath;  // as log lines show it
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

// The code point of the UTF-8 sequence at the start of `text` and its length;
// length 0 when the bytes there are not UTF-8 (overlong, a surrogate, cut short).
std::pair<char32_t, size_t> DecodeUtf8(std::string_view text) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = b(0);
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (c < 0xC2 || c > 0xF4 || text.size() < len) return {0, 0};
    char32_t cp = c & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0, 0};
    return {cp, len};
}

// Characters a terminal or an editor would act on rather than show: the C1
// controls, the bidirectional overrides and isolates (which reorder the rest
// of the line), and the line and paragraph separators.
bool Hidden(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
           cp == 0x2028 || cp == 0x2029;
}

// Escapes control characters, so one message stays one line and shows what it
// holds: "\n", "\x1b", "\u202e", and "\xff" for a byte that is not UTF-8.
void AppendEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c < 0x80) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        } else if (auto [cp, len] = DecodeUtf8(text.substr(i)); len == 0) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        } else if (Hidden(cp)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(cp >> shift) & 15];
            i += len;
        } else {
            out.append(text.substr(i, len));
            i += len;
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
        if (c < 0x20 || c >= 0x7f) clean = false;
    if (clean) return message;
    std::string_view text = message;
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
    std::string lost;  // the log file that just failed
    {
        LogState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.quiet) std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
        if (s.file) {
            std::fprintf(s.file, "[%s] %s\n", LevelName(level), message.c_str());
            // A full disk or a vanished file: said once, then the file is let go.
            if (std::fflush(s.file) != 0 || std::ferror(s.file)) {
                lost = s.filePath + " cannot be written any more (" + std::strerror(errno) + ")";
                std::fclose(s.file);
                s.file = nullptr;
            }
        }
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
    if (!lost.empty()) Warning("the log file " + lost + "; the log goes on on stderr only");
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

bool Log::SetFile(const std::string& path) {
    std::string why;
    {
        LogState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.file) std::fclose(s.file);
        s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
        if (!path.empty() && !s.file) why = std::strerror(errno);
        s.filePath = s.file ? LogValue(path) : "";
    }
    if (why.empty()) return true;
    Warning("the log file " + LogValue(path) + " cannot be written (" + why + "); the log goes to stderr only");
    return false;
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
