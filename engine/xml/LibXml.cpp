/*
 * Prepares libxml2 for use and screens raw text before it is parsed. Init installs two handlers
 * that turn libxml2's own messages into log lines, as the default for later threads and again for
 * the calling thread, so a thread calls it before it parses. Refusal needs no set-up: it reads the
 * bytes itself and returns a reason, or an empty string when it finds none.
 */
#include "engine/xml/LibXml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine::xmlsetup {
namespace {

std::string Trimmed(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

// libxml2 writes a generic message in pieces; a line is logged when it ends.
thread_local std::string tPending;

// Pieces collect in tPending until a newline arrives: "a" and then "b\nc" logs "ab" and keeps "c"
// for the next call. A piece longer than 1023 bytes is cut by the buffer.
void OnGeneric(void*, const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n < 0) return;
    tPending += buf;
    size_t nl;
    while ((nl = tPending.find('\n')) != std::string::npos) {
        std::string line = tPending.substr(0, nl);
        tPending.erase(0, nl + 1);
        if (!line.empty()) Log::Warning("XML: " + line);
    }
    // Text that never brings a newline is logged once it passes 4096 bytes, so the pending string
    // cannot grow without end.
    if (tPending.size() > 4096) {
        Log::Warning("XML: " + tPending);
        tPending.clear();
    }
}

// Messages not tied to one of our parses (a parse collects its own).
void OnStructured(void*, xmlErrorPtr e) {
    if (!e || e->level == XML_ERR_NONE) return;
    std::string where = e->file ? std::string(e->file) + ": " : std::string();
    std::string text = Trimmed(e->message ? e->message : "error");
    if (e->level == XML_ERR_WARNING) Log::Warning("XML: " + where + text);
    else Log::Error("XML: " + where + text);
}

// `at` must not exceed text.size(), or the unsigned subtraction wraps.
bool StartsWith(std::string_view text, size_t at, std::string_view word) {
    return text.size() - at >= word.size() && text.compare(at, word.size(), word) == 0;
}

}  // namespace

void Init() {
    static const bool done = [] {
        xmlInitParser();
        // Threads started later inherit these.
        xmlThrDefSetGenericErrorFunc(nullptr, &OnGeneric);
        xmlThrDefSetStructuredErrorFunc(nullptr, &OnStructured);
        return true;
    }();
    (void)done;
    // libxml2 keeps its handlers per thread, so a thread already running when the defaults changed
    // still needs its own calls.
    thread_local bool routed = false;
    if (!routed) {
        xmlSetGenericErrorFunc(nullptr, &OnGeneric);
        xmlSetStructuredErrorFunc(nullptr, &OnStructured);
        routed = true;
    }
}

std::string Refusal(std::string_view raw) {
    // A document type declaration can only stand in the prolog: after the
    // XML declaration, comments, processing instructions and blanks.
    std::string narrowed;
    std::string_view text = raw;
    // UTF-16 text: the prolog is ASCII, so its low bytes spell it.
    if (raw.size() >= 2 && (static_cast<unsigned char>(raw[0]) == 0xFE || static_cast<unsigned char>(raw[0]) == 0xFF ||
                            raw[0] == '\0' || raw[1] == '\0')) {
        // Bytes "<\0" are little-endian, with low bytes at 0, 2, 4; "\0<" or a leading FE is
        // big-endian, with low bytes at 1, 3, 5.
        size_t first = (raw[0] == '\0' || static_cast<unsigned char>(raw[0]) == 0xFE) ? 1 : 0;
        for (size_t i = first; i < raw.size() && narrowed.size() < 64 * 1024; i += 2) narrowed += raw[i];
        text = narrowed;
    }
    size_t i = 0;
    if (StartsWith(text, 0, "\xEF\xBB\xBF")) i = 3;
    for (;;) {
        // A UTF-16 byte order mark narrows to one FF byte, skipped here like a blank.
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' ||
                                   static_cast<unsigned char>(text[i]) == 0xFE ||
                                   static_cast<unsigned char>(text[i]) == 0xFF))
            ++i;
        if (StartsWith(text, i, "<!--")) {
            size_t end = text.find("-->", i + 4);
            if (end == std::string_view::npos) return "";
            i = end + 3;
        } else if (StartsWith(text, i, "<?")) {
            size_t end = text.find("?>", i + 2);
            if (end == std::string_view::npos) return "";
            i = end + 2;
        } else if (StartsWith(text, i, "<!DOCTYPE") || StartsWith(text, i, "<!doctype")) {
            return "it has a document type declaration (DOCTYPE), which no data file needs";
        } else {
            return "";
        }
    }
}

}  // namespace engine::xmlsetup
