/*
 * Walks the tags of an XML text from start to end with libxml2's text reader and hands out
 * attributes as strings, integers, floats or booleans. The constructor checks the text and opens
 * the reader, Next moves to the next start or end tag, and Attr and the typed getters read the
 * element Next stopped at. Broken or refused files surface as DataError. The strict getters also
 * throw on an absent or malformed value, where the Lenient ones return 0 or false.
 */
#include "engine/xml/ElementScan.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/xml/LibXml.h"

namespace engine {
namespace {

// The text reader hands its parser the input in pieces and, when a piece holds
// an error, drops every node of that piece, even the complete elements before
// the error. Feeding it one tag at a time (each piece ends at a '>', and stays
// below the reader's 512-byte parse block) makes it stop exactly at the break.
constexpr size_t kMaxPiece = 256;

// Strips the four blanks XML knows, whatever the locale. The result is a view into the caller's
// text and must not outlive it.
std::string_view Trim(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return t;
}

// A plain range test, free of the locale and of std::isdigit's trouble with negative chars.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quote(const std::string& s) { return LogValue(s); }

}  // namespace

// Owns the text, the feed position and the libxml2 reader. libxml2 keeps a raw pointer to this
// struct for its callbacks, so it lives on the heap, where moving the ElementScan does not change
// its address.
struct ElementScan::Reader {
    std::string text;
    std::string source;
    // Bytes of text already handed to the parser; never above text.size().
    size_t fed = 0;
    xmlTextReaderPtr reader = nullptr;
    bool finished = false;
    // Set on the first failed read; from then on Next throws brokenMessage instead of reading.
    bool broken = false;
    std::string brokenMessage;
    // First fatal error, else first error, as reported by the parser.
    std::string error;
    int errorLine = 0;
    bool errorFatal = false;

    ~Reader() {
        if (reader) xmlFreeTextReader(reader);
    }

    // Copies the next piece into out and returns its length, where 0 tells libxml2 the input has
    // ended. A 10-byte tag goes out alone even when len is 4000; a last stretch of 600 bytes
    // without a '>' goes out as 256, 256 and 88.
    static int Feed(void* context, char* out, int len) {
        auto* r = static_cast<Reader*>(context);
        size_t left = r->text.size() - r->fed;
        // A negative len counts as 0; cast directly it would become a huge size_t.
        size_t cap = std::min({left, kMaxPiece, static_cast<size_t>(std::max(len, 0))});
        if (cap == 0) return 0;
        const char* from = r->text.data() + r->fed;
        const void* gt = std::memchr(from, '>', cap);
        size_t n = gt ? static_cast<size_t>(static_cast<const char*>(gt) - from) + 1 : cap;
        std::memcpy(out, from, n);
        r->fed += n;
        return static_cast<int>(n);
    }

    // Nothing to close, as the text belongs to Reader.
    static int CloseFeed(void*) { return 0; }

    // Replaces libxml2's own printing: the scan reports one DataError instead.
    static void OnError(void* context, xmlErrorPtr e) {
        auto* r = static_cast<Reader*>(context);
        // Warnings are dropped, so they can't end up as the reason given for a broken file.
        if (!e || e->level < XML_ERR_ERROR) return;
        bool fatal = e->level == XML_ERR_FATAL;
        // For the reports error, error, fatal, fatal the third is the one kept.
        if (!r->error.empty() && (r->errorFatal || !fatal)) return;
        std::string message = e->message ? e->message : "malformed XML";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        for (char& c : message)
            if (c == '\n' || c == '\r') c = ' ';  // one log line
        r->error = message;
        r->errorLine = e->line;
        r->errorFatal = fatal;
    }
};

ElementScan::ElementScan(const std::string& resourcePath)
    : ElementScan(Resources::LoadText(resourcePath), resourcePath, 0) {}

ElementScan ElementScan::FromText(std::string text, std::string displayName) {
    return ElementScan(std::move(text), std::move(displayName), 0);
}

// Both callers pass 0 for the unnamed int, which only gives this overload its own signature.
ElementScan::ElementScan(std::string text, std::string displayName, int) : reader_(std::make_unique<Reader>()) {
    xmlsetup::Init();
    // Must be in place before the reader is created, since libxml2 may call Feed during creation.
    reader_->text = std::move(text);
    reader_->source = std::move(displayName);
    std::string refusal = xmlsetup::Refusal(reader_->text);
    if (!refusal.empty()) throw DataError("data file " + Quote(reader_->source) + " is refused: " + refusal);
    // No XML_PARSE_NOENT and no DTD loading: entities are not expanded into
    // content and nothing outside the text is ever read.
    reader_->reader = xmlReaderForIO(&Reader::Feed, &Reader::CloseFeed, reader_.get(), reader_->source.c_str(),
                                     nullptr, XML_PARSE_NONET);
    if (!reader_->reader) throw DataError("data file " + Quote(reader_->source) + " could not be read as XML");
    xmlTextReaderSetStructuredErrorHandler(reader_->reader, &Reader::OnError, reader_.get());
}

// Defaulted here because unique_ptr needs the complete Reader type to delete it. A moved-from scan
// has a null reader_, which Next, Line, Source and Attr check for.
ElementScan::ElementScan(ElementScan&&) noexcept = default;
ElementScan& ElementScan::operator=(ElementScan&&) noexcept = default;
ElementScan::~ElementScan() = default;

// Stops at start and end tags and skips text, comments and other nodes. Returns false at the end
// and on every call after it. An empty element is a single stop with isEmpty_ set, and no end tag
// follows it.
bool ElementScan::Next() {
    // Cleared first, so after a false return or a throw no element is current and Attr finds
    // nothing.
    name_.clear();
    isEnd_ = false;
    isEmpty_ = false;
    if (!reader_ || reader_->finished) return false;
    if (reader_->broken) throw DataError(reader_->brokenMessage);
    for (;;) {
        int rc = xmlTextReaderRead(reader_->reader);
        if (rc == 1) {
            int type = xmlTextReaderNodeType(reader_->reader);
            if (type != XML_READER_TYPE_ELEMENT && type != XML_READER_TYPE_END_ELEMENT) continue;
            const xmlChar* name = xmlTextReaderConstName(reader_->reader);
            name_ = name ? reinterpret_cast<const char*>(name) : "";
            isEnd_ = type == XML_READER_TYPE_END_ELEMENT;
            // The call can also return -1 for an error, hence the comparison with 1.
            isEmpty_ = !isEnd_ && xmlTextReaderIsEmptyElement(reader_->reader) == 1;
            return true;
        }
        if (rc == 0) {
            reader_->finished = true;
            return false;
        }
        // The state and message are stored before the throw, so a caller that catches it and calls
        // Next again gets the same error, not another read from a failed parser.
        reader_->broken = true;
        // The parser's position stands in when no error report supplied a line.
        int line = reader_->errorLine > 0 ? reader_->errorLine : xmlTextReaderGetParserLineNumber(reader_->reader);
        reader_->brokenMessage = "data file " + Quote(reader_->source) + " is broken at line " +
                                 std::to_string(line) + ": " +
                                 (reader_->error.empty() ? std::string("malformed XML") : reader_->error);
        throw DataError(reader_->brokenMessage);
    }
}

// The line the parser has reached, which for a tag spread over several lines can lie below its
// first one.
int ElementScan::Line() const { return reader_ ? xmlTextReaderGetParserLineNumber(reader_->reader) : 0; }

const std::string& ElementScan::Source() const {
    // Gives the returned reference something to refer to when the scan has been moved from.
    static const std::string none;
    return reader_ ? reader_->source : none;
}

// Returns nullopt for an absent attribute, but an empty string for one that is present and empty.
std::optional<std::string> ElementScan::Attr(const std::string& name) const {
    if (!reader_ || isEnd_ || name_.empty()) return std::nullopt;
    xmlChar* value = xmlTextReaderGetAttribute(reader_->reader, reinterpret_cast<const xmlChar*>(name.c_str()));
    if (!value) return std::nullopt;
    std::string out(reinterpret_cast<const char*>(value));
    // libxml2 allocated the value; it is released before the length check, which may throw.
    xmlFree(value);
    if (out.size() > xmlsetup::kMaxValueLength)
        throw DataError("data file " + Quote(Source()) + " line " + std::to_string(Line()) + ", element " +
                        Quote(name_) + ": attribute " + Quote(name) + " is " + std::to_string(out.size()) +
                        " bytes long, more than a data value may be");
    return out;
}

// Never returns. The strict getters depend on that, because they dereference their optional right
// after the call.
void ElementScan::ThrowConversion(const std::string& attr, const std::optional<std::string>& text,
                                  const char* kind) const {
    std::string where = "data file " + Quote(Source()) + " line " + std::to_string(Line()) + ", element " +
                        Quote(name_) + ": attribute " + Quote(attr);
    if (!text) throw DataError(where + " is absent (" + kind + " expected)");
    throw DataError(where + " = " + Quote(*text) + " is not " + kind);
}

int32_t ElementScan::Int(const std::string& name) const {
    auto text = Attr(name);
    std::optional<int32_t> v = text ? ParseInt(*text) : std::nullopt;
    if (!v) ThrowConversion(name, text, "an integer");
    return *v;
}

float ElementScan::Float(const std::string& name) const {
    auto text = Attr(name);
    std::optional<float> v = text ? ParseFloat(*text) : std::nullopt;
    if (!v) ThrowConversion(name, text, "a number");
    return *v;
}

bool ElementScan::Bool(const std::string& name) const {
    auto text = Attr(name);
    std::optional<bool> v = text ? ParseBool(*text) : std::nullopt;
    if (!v) ThrowConversion(name, text, "True or False");
    return *v;
}

// Absent, malformed and out-of-range values all read as 0, so the caller can't tell them from a
// real 0. An overlong value still throws, from Attr.
int32_t ElementScan::LenientInt(const std::string& name) const {
    auto text = Attr(name);
    return text ? ParseInt(*text).value_or(0) : 0;
}

float ElementScan::LenientFloat(const std::string& name) const {
    auto text = Attr(name);
    return text ? ParseFloat(*text).value_or(0.0f) : 0.0f;
}

bool ElementScan::LenientBool(const std::string& name) const {
    auto text = Attr(name);
    return text ? ParseBool(*text).value_or(false) : false;
}

// Accepts decimal digits with an optional sign and blanks around them: " +7 " gives 7, while
// "12abc", "1 2" and "0x10" give nullopt.
std::optional<int32_t> ElementScan::ParseInt(std::string_view text) {
    std::string_view t = Trim(text);
    // One sign at most: "+-5" is no number. from_chars reads the minus itself.
    bool plus = !t.empty() && t.front() == '+';
    // from_chars does not accept a leading plus.
    if (plus) t.remove_prefix(1);
    size_t first = (!plus && !t.empty() && t.front() == '-') ? 1 : 0;
    // Catches empty text and a lone sign.
    if (first >= t.size()) return std::nullopt;
    for (size_t i = first; i < t.size(); ++i)
        if (!IsDigit(t[i])) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Overflow ends here: 2147483648, one above the int32_t maximum, gives nullopt.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// Accepts "5", ".5", "5." and "-1.5e3", and refuses ".", "1e" and "inf". The index i walks the
// whole shape before any conversion.
std::optional<float> ElementScan::ParseFloat(std::string_view text) {
    std::string_view t = Trim(text);
    bool plus = !t.empty() && t.front() == '+';
    if (plus) t.remove_prefix(1);
    // Check the shape first (one sign at most): from_chars would also take "inf", "nan" and hex-like
    // forms that are not decimal numbers.
    size_t i = (!plus && !t.empty() && t.front() == '-') ? 1 : 0;
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    // One digit on either side of the point is enough, but a bare point or sign is no number.
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left over, such as a unit in "5px", refuses the whole text.
    if (i != t.size()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec == std::errc() && end == t.data() + t.size()) return value;
    // from_chars reports the same error for too small and too large, so a second parse as double
    // tells them apart: "1e-60" gives 0, "-1e-60" gives -0, and "1e60" gives nullopt.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large does not convert.
        double wide = 0.0;
        auto [wend, wec] = std::from_chars(t.data(), t.data() + t.size(), wide);
        if (wec == std::errc() && wend == t.data() + t.size() && wide > -1.0 && wide < 1.0)
            return t.front() == '-' ? -0.0f : 0.0f;
    }
    return std::nullopt;
}

// "TRUE" and " false " convert, while "1", "yes" and empty text give nullopt.
std::optional<bool> ElementScan::ParseBool(std::string_view text) {
    std::string_view t = Trim(text);
    // Only the letters of t are lowered, so word must be given in lower case.
    auto equalsNoCase = [&](std::string_view word) {
        if (t.size() != word.size()) return false;
        for (size_t i = 0; i < t.size(); ++i) {
            char c = t[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    return std::nullopt;
}

// Loads and scans the resource afresh on each call.
std::optional<std::string> ElementScan::LastMatch(const std::string& resourcePath, const std::string& element,
                                                  const std::string& keyAttr, const std::string& keyValue,
                                                  const std::string& resultAttr) {
    ElementScan scan(resourcePath);
    return LastMatch(scan, element, keyAttr, keyValue, resultAttr);
}

// Starts where the scan stands and reads to its end, so no elements are left for the caller
// afterwards. Because it does not stop at a match, a break further down still throws even when a
// match was already found.
std::optional<std::string> ElementScan::LastMatch(ElementScan& scan, const std::string& element,
                                                  const std::string& keyAttr, const std::string& keyValue,
                                                  const std::string& resultAttr) {
    std::optional<std::string> result;
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != element) continue;
        std::optional<std::string> key = scan.Attr(keyAttr);
        // Each later match replaces the earlier one: results "a" and then "b" give "b". A match
        // without resultAttr counts as an empty string, so nullopt means that no element matched.
        if (key && *key == keyValue) result = scan.Attr(resultAttr).value_or("");
    }
    return result;
}

}  // namespace engine
