#include "engine/xml/ElementScan.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>
#include <ctime>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/xml/LibXml.h"
#include "engine/core/FloatChars.h"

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

// The documents our data is made of (a declaration, comments, elements with
// plain quoted attributes, blank or plain text) are read by a small scanner of
// their own, in one pass before the first element is handed out. Anything
// else -- entities or character references, other markup, a byte the parser
// could take differently, any fault at all -- leaves the whole document to
// libxml2's reader, so every break is found and reported exactly as before.
struct FastNode {
    uint32_t name, nameLength;
    uint32_t firstAttr, attrCount;
    enum Kind : uint8_t { Start, Empty, End } kind;
};
struct FastAttribute {
    uint32_t name, nameLength, value, valueLength;
};

class FastScanner {
public:
    FastScanner(const std::string& text, std::vector<FastNode>& nodes, std::vector<FastAttribute>& attrs)
        : t_(text.data()), n_(text.size()), nodes_(nodes), attrs_(attrs) {}

    bool Run() {
        // Larger than any data file and far below every libxml2 limit.
        if (n_ > (64u << 20)) return false;
        if (n_ >= 3 && Byte(0) == 0xEF && Byte(1) == 0xBB && Byte(2) == 0xBF) p_ = 3;
        if (Starts("<?xml") && !Declaration()) return false;
        if (!Misc()) return false;
        if (p_ >= n_ || t_[p_] != '<') return false;  // the root element
        if (!Element()) return false;
        return Misc() && p_ == n_;
    }

private:
    static constexpr size_t kMaxName = 1000, kMaxDepth = 200;

    unsigned char Byte(size_t i) const { return static_cast<unsigned char>(t_[i]); }
    bool Starts(const char* s) const {
        const size_t k = std::strlen(s);
        return n_ - p_ >= k && std::memcmp(t_ + p_, s, k) == 0;
    }
    static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void SkipBlanks() {
        while (p_ < n_ && Blank(t_[p_])) ++p_;
    }
    static bool NameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool NameChar(char c) { return NameStart(c) || IsDigit(c) || c == '-' || c == '.'; }

    // ASCII names without a prefix; false for anything else.
    bool Name(uint32_t& at, uint32_t& length) {
        if (p_ >= n_ || !NameStart(t_[p_])) return false;
        const size_t b = p_;
        while (p_ < n_ && NameChar(t_[p_])) ++p_;
        if (p_ - b > kMaxName) return false;
        at = static_cast<uint32_t>(b);
        length = static_cast<uint32_t>(p_ - b);
        return true;
    }

    // One character of text at p_ that XML allows, advancing past it. Tabs,
    // line ends and '<', '&' are for the caller to decide on.
    bool Char() {
        const unsigned char c = Byte(p_);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++p_;
            return true;
        }
        size_t len = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
        else return false;
        if (n_ - p_ < len) return false;
        for (size_t i = 1; i < len; ++i) {
            const unsigned char d = Byte(p_ + i);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        p_ += len;
        return true;
    }

    // <?xml version="1.0" encoding="utf-8" standalone="yes"?>, each part but
    // the version optional, in that order.
    bool Declaration() {
        p_ += 5;
        auto pseudo = [&](const char* name, std::initializer_list<const char*> allowed, bool required) {
            const size_t save = p_;
            SkipBlanks();
            if (p_ == save || !Starts(name)) {
                p_ = save;
                return !required;
            }
            p_ += std::strlen(name);
            SkipBlanks();
            if (p_ >= n_ || t_[p_] != '=') return false;
            ++p_;
            SkipBlanks();
            if (p_ >= n_ || (t_[p_] != '"' && t_[p_] != '\'')) return false;
            const char q = t_[p_++];
            const size_t b = p_;
            while (p_ < n_ && t_[p_] != q) ++p_;
            if (p_ >= n_) return false;
            std::string value(t_ + b, p_ - b);
            ++p_;
            for (char& c : value)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            for (const char* a : allowed)
                if (value == a) return true;
            return false;
        };
        if (!pseudo("version", {"1.0"}, true)) return false;
        if (!pseudo("encoding", {"utf-8"}, false)) return false;
        if (!pseudo("standalone", {"yes", "no"}, false)) return false;
        SkipBlanks();
        if (!Starts("?>")) return false;
        p_ += 2;
        return true;
    }

    // <!-- ... --> with no "--" inside.
    bool Comment() {
        p_ += 4;
        for (;;) {
            if (p_ >= n_) return false;
            if (t_[p_] == '-' && p_ + 1 < n_ && t_[p_ + 1] == '-') {
                if (p_ + 2 < n_ && t_[p_ + 2] == '>') {
                    p_ += 3;
                    return true;
                }
                return false;
            }
            if (!Char()) return false;
        }
    }

    // Blanks and comments.
    bool Misc() {
        for (;;) {
            SkipBlanks();
            if (p_ >= n_ || !Starts("<!--")) return true;
            if (!Comment()) return false;
        }
    }

    // Attributes up to the tag's end; true with `empty` for "/>".
    bool Attributes(bool& empty) {
        const uint32_t first = static_cast<uint32_t>(attrs_.size());
        for (;;) {
            const size_t before = p_;
            SkipBlanks();
            if (p_ >= n_) return false;
            if (t_[p_] == '>') {
                ++p_;
                empty = false;
                return true;
            }
            if (t_[p_] == '/') {
                if (p_ + 1 >= n_ || t_[p_ + 1] != '>') return false;
                p_ += 2;
                empty = true;
                return true;
            }
            if (p_ == before) return false;  // attributes are blank-separated
            FastAttribute a{};
            if (!Name(a.name, a.nameLength)) return false;
            if (a.nameLength >= 5 && std::memcmp(t_ + a.name, "xmlns", 5) == 0) return false;
            SkipBlanks();
            if (p_ >= n_ || t_[p_] != '=') return false;
            ++p_;
            SkipBlanks();
            if (p_ >= n_ || (t_[p_] != '"' && t_[p_] != '\'')) return false;
            const char q = t_[p_++];
            const size_t b = p_;
            for (;;) {
                if (p_ >= n_) return false;
                const char c = t_[p_];
                if (c == q) break;
                // References, markup and blanks the parser would normalise.
                if (c == '<' || c == '&' || c == '\t' || c == '\n' || c == '\r') return false;
                if (!Char()) return false;
            }
            a.value = static_cast<uint32_t>(b);
            a.valueLength = static_cast<uint32_t>(p_ - b);
            ++p_;
            for (uint32_t i = first; i < attrs_.size(); ++i)
                if (attrs_[i].nameLength == a.nameLength && std::memcmp(t_ + attrs_[i].name, t_ + a.name, a.nameLength) == 0)
                    return false;  // a repeated attribute is a fault
            attrs_.push_back(a);
        }
    }

    // The root element and everything inside it.
    bool Element() {
        std::vector<uint32_t> open;  // node index of each open element
        for (;;) {
            // At a '<' that starts a tag or a comment.
            if (Starts("<!--")) {
                if (!Comment()) return false;
            } else if (Starts("</")) {
                p_ += 2;
                FastNode e{};
                if (!Name(e.name, e.nameLength)) return false;
                SkipBlanks();
                if (p_ >= n_ || t_[p_] != '>') return false;
                ++p_;
                if (open.empty()) return false;
                const FastNode& start = nodes_[open.back()];
                if (start.nameLength != e.nameLength || std::memcmp(t_ + start.name, t_ + e.name, e.nameLength) != 0)
                    return false;
                open.pop_back();
                e.kind = FastNode::End;
                e.firstAttr = e.attrCount = 0;
                nodes_.push_back(e);
                if (open.empty()) return true;
            } else {
                ++p_;
                FastNode e{};
                if (!Name(e.name, e.nameLength)) return false;  // also "<?", "<!" and "<!["
                e.firstAttr = static_cast<uint32_t>(attrs_.size());
                bool empty = false;
                if (!Attributes(empty)) return false;
                e.attrCount = static_cast<uint32_t>(attrs_.size()) - e.firstAttr;
                e.kind = empty ? FastNode::Empty : FastNode::Start;
                nodes_.push_back(e);
                if (empty && open.empty()) return true;
                if (!empty) {
                    if (open.size() >= kMaxDepth) return false;
                    open.push_back(static_cast<uint32_t>(nodes_.size() - 1));
                }
            }
            // Text up to the next '<': plain characters only.
            for (;;) {
                if (p_ >= n_) return false;
                const char c = t_[p_];
                if (c == '<') break;
                if (c == '&') return false;
                if (c == ']' && Starts("]]>")) return false;
                if (!Char()) return false;
            }
        }
    }

    const char* t_;
    size_t n_;
    size_t p_ = 0;
    std::vector<FastNode>& nodes_;
    std::vector<FastAttribute>& attrs_;
};

// A document as the scanner read it; shared by every scan of the same
// version of a file.
struct Parsed {
    std::string text;
    std::vector<FastNode> nodes;
    std::vector<FastAttribute> attrs;
};

}  // namespace

struct ElementScan::Reader {
    std::string text;  // libxml2's input (the scanner's reading is in parsed)
    std::string source;
    size_t fed = 0;
    xmlTextReaderPtr reader = nullptr;
    // The scanner's reading, when it took the document; `at` nodes handed out.
    bool fast = false;
    std::shared_ptr<const Parsed> parsed;
    size_t at = 0;
    // Where libxml2's reader would say it is: one made on demand (error
    // messages only) and advanced to the same element.
    std::unique_ptr<Reader> lines;
    size_t linesAt = 0;
    bool finished = false;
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


ElementScan ElementScan::FromText(std::string text, std::string displayName) {
    return ElementScan(std::move(text), std::move(displayName), 0);
}

namespace {
// No XML_PARSE_NOENT and no DTD loading: entities are not expanded into
// content and nothing outside the text is ever read.
template <class R> void OpenReader(R& r) {
    r.reader = xmlReaderForIO(&R::Feed, &R::CloseFeed, &r, r.source.c_str(), nullptr, XML_PARSE_NONET);
    if (!r.reader) throw DataError("data file " + Quote(r.source) + " could not be read as XML");
    xmlTextReaderSetStructuredErrorHandler(r.reader, &R::OnError, &r);
}
}  // namespace

ElementScan::ElementScan(std::string text, std::string displayName, int) : reader_(std::make_unique<Reader>()) {
    xmlsetup::Init();
    reader_->source = std::move(displayName);
    std::string refusal = xmlsetup::Refusal(text);
    if (!refusal.empty()) throw DataError("data file " + Quote(reader_->source) + " is refused: " + refusal);
    auto parsed = std::make_shared<Parsed>();
    parsed->text = std::move(text);
    reader_->fast = FastScanner(parsed->text, parsed->nodes, parsed->attrs).Run();
    if (reader_->fast) {
        reader_->parsed = std::move(parsed);
        return;
    }
    reader_->text = std::move(parsed->text);
    OpenReader(*reader_);
}

// Defaulted here because unique_ptr needs the complete Reader type to delete it. A moved-from scan
// has a null reader_, which Next, Line, Source and Attr check for.
ElementScan::ElementScan(ElementScan&&) noexcept = default;
ElementScan& ElementScan::operator=(ElementScan&&) noexcept = default;
ElementScan::~ElementScan() = default;

bool ElementScan::Next() {
    name_.clear();
    isEnd_ = false;
    isEmpty_ = false;
    if (!reader_ || reader_->finished) return false;
    if (reader_->fast) {
        Reader& r = *reader_;
        if (r.at >= r.parsed->nodes.size()) {
            r.finished = true;
            return false;
        }
        const FastNode& e = r.parsed->nodes[r.at++];
        name_.assign(r.parsed->text, e.name, e.nameLength);
        isEnd_ = e.kind == FastNode::End;
        isEmpty_ = e.kind == FastNode::Empty;
        return true;
    }
    if (reader_->broken) throw DataError(reader_->brokenMessage);
    for (;;) {
        int rc = xmlTextReaderRead(reader_->reader);
        if (rc == 1) {
            int type = xmlTextReaderNodeType(reader_->reader);
            if (type != XML_READER_TYPE_ELEMENT && type != XML_READER_TYPE_END_ELEMENT) continue;
            const xmlChar* name = xmlTextReaderConstName(reader_->reader);
            name_ = name ? reinterpret_cast<const char*>(name) : "";
            isEnd_ = type == XML_READER_TYPE_END_ELEMENT;
            isEmpty_ = !isEnd_ && xmlTextReaderIsEmptyElement(reader_->reader) == 1;
            return true;
        }
        if (rc == 0) {
            reader_->finished = true;
            return false;
        }
        reader_->broken = true;
        int line = reader_->errorLine > 0 ? reader_->errorLine : xmlTextReaderGetParserLineNumber(reader_->reader);
        reader_->brokenMessage = "data file " + Quote(reader_->source) + " is broken at line " +
                                 std::to_string(line) + ": " +
                                 (reader_->error.empty() ? std::string("malformed XML") : reader_->error);
        throw DataError(reader_->brokenMessage);
    }
}

int ElementScan::Line() const {
    if (!reader_) return 0;
    if (!reader_->fast) return xmlTextReaderGetParserLineNumber(reader_->reader);
    Reader& r = *reader_;
    if (!r.lines || r.linesAt > r.at) {
        r.lines = std::make_unique<Reader>();
        r.lines->text = r.parsed->text;
        r.lines->source = r.source;
        OpenReader(*r.lines);
        r.linesAt = 0;
    }
    // The same elements, read the way the reader reads them.
    while (r.linesAt < r.at) {
        if (xmlTextReaderRead(r.lines->reader) != 1) break;
        const int type = xmlTextReaderNodeType(r.lines->reader);
        if (type == XML_READER_TYPE_ELEMENT || type == XML_READER_TYPE_END_ELEMENT) ++r.linesAt;
    }
    if (r.at >= r.parsed->nodes.size() && r.finished)  // past the last element the reader has read to the end
        while (xmlTextReaderRead(r.lines->reader) == 1) {}
    return xmlTextReaderGetParserLineNumber(r.lines->reader);
}

const std::string& ElementScan::Source() const {
    // Gives the returned reference something to refer to when the scan has been moved from.
    static const std::string none;
    return reader_ ? reader_->source : none;
}

std::optional<std::string_view> ElementScan::FastAttr(const std::string& name) const {
    const Reader& r = *reader_;
    const Parsed& d = *r.parsed;
    const FastNode& e = d.nodes[r.at - 1];
    for (uint32_t i = e.firstAttr; i < e.firstAttr + e.attrCount; ++i) {
        const FastAttribute& a = d.attrs[i];
        if (a.nameLength == name.size() && std::memcmp(d.text.data() + a.name, name.data(), name.size()) == 0) {
            if (a.valueLength > xmlsetup::kMaxValueLength) ThrowTooLong(name, a.valueLength);
            return std::string_view(d.text.data() + a.value, a.valueLength);
        }
    }
    return std::nullopt;
}

void ElementScan::ThrowTooLong(const std::string& name, size_t length) const {
    throw DataError("data file " + Quote(Source()) + " line " + std::to_string(Line()) + ", element " +
                    Quote(name_) + ": attribute " + Quote(name) + " is " + std::to_string(length) +
                    " bytes long, more than a data value may be");
}

std::optional<std::string> ElementScan::Attr(const std::string& name) const {
    if (!reader_ || isEnd_ || name_.empty()) return std::nullopt;
    if (reader_->fast) {
        std::optional<std::string_view> v = FastAttr(name);
        if (!v) return std::nullopt;
        return std::string(*v);
    }
    xmlChar* value = xmlTextReaderGetAttribute(reader_->reader, reinterpret_cast<const xmlChar*>(name.c_str()));
    if (!value) return std::nullopt;
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    if (out.size() > xmlsetup::kMaxValueLength) ThrowTooLong(name, out.size());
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
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = engine::FloatFromChars(t.data(), t.data() + t.size(), value);
    if (ec == std::errc() && end == t.data() + t.size()) return value;
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large does not convert.
        double wide = 0.0;
        auto [wend, wec] = engine::FloatFromChars(t.data(), t.data() + t.size(), wide);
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

namespace {

struct Answer {
    std::string value;
    bool tooLong = false;  // the plain scan throws for this key
};
struct Index {
    bool usable = true;  // false: the plain scan throws for every key
    std::unordered_map<std::string, Answer> byKey;
};

std::optional<std::string_view> AttrOf(const Parsed& d, const FastNode& e, const std::string& name) {
    for (uint32_t i = e.firstAttr; i < e.firstAttr + e.attrCount; ++i) {
        const FastAttribute& a = d.attrs[i];
        if (a.nameLength == name.size() && std::memcmp(d.text.data() + a.name, name.data(), name.size()) == 0)
            return std::string_view(d.text.data() + a.value, a.valueLength);
    }
    return std::nullopt;
}

// LastMatch's walk, for every key at once.
Index BuildIndex(const Parsed& d, const std::string& element, const std::string& keyAttr,
                 const std::string& resultAttr) {
    Index index;
    for (const FastNode& e : d.nodes) {
        if (e.kind == FastNode::End || e.nameLength != element.size() ||
            std::memcmp(d.text.data() + e.name, element.data(), element.size()) != 0)
            continue;
        std::optional<std::string_view> key = AttrOf(d, e, keyAttr);
        if (!key) continue;
        if (key->size() > xmlsetup::kMaxValueLength) {
            index.usable = false;
            break;
        }
        Answer& answer = index.byKey[std::string(*key)];
        std::string_view result = AttrOf(d, e, resultAttr).value_or("");
        if (result.size() > xmlsetup::kMaxValueLength) answer.tooLong = true;
        else if (!answer.tooLong) answer.value.assign(result);
    }
    return index;
}

}  // namespace

// One version of a data file, as the scanner read it, and the answers of the
// lookups made in it so far.
struct ElementScan::Kept {
    FileStamp stamp;
    std::shared_ptr<const Parsed> parsed;
    std::map<std::tuple<std::string, std::string, std::string>, Index> indexes;  // under the store's lock
};

namespace {

// Data files are read every frame by the battle's lookups: what the scanner
// made of each is kept while the file stays the same version (its stamp: one
// stat per read, the confinement check as always).
struct KeptDocuments {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<ElementScan::Kept>> byPath;
};
constexpr size_t kMaxKeptDocuments = 64;
// A file changed this shortly before its reading could change again within
// the same tick of the file system's clock and keep its stamp: not kept yet.
constexpr int64_t kSettledNs = 1'000'000'000;

int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

KeptDocuments& Documents() { return Context::Get().State<KeptDocuments>(); }

}  // namespace

std::shared_ptr<ElementScan::Kept> ElementScan::KeptVersion(const std::string& resourcePath) {
    const std::optional<FileStamp> stamp = Resources::Stamp(resourcePath, ".xml");
    if (!stamp) return nullptr;  // missing or refused: said as the plain read says it
    KeptDocuments& kept = Documents();
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        auto it = kept.byPath.find(resourcePath);
        if (it != kept.byPath.end()) {
            if (it->second->stamp == *stamp) return it->second;
            kept.byPath.erase(it);
        }
    }
    const int64_t readAt = NowNs();
    if (readAt - stamp->modifiedNs < kSettledNs) return nullptr;
    // A read that throws says so to the caller as before, and keeps nothing.
    ElementScan scan(Resources::LoadText(resourcePath), resourcePath, 0);
    if (!scan.reader_->fast) return nullptr;
    auto made = std::make_shared<Kept>();
    made->stamp = *stamp;
    made->parsed = scan.reader_->parsed;
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.byPath.size() >= kMaxKeptDocuments) kept.byPath.clear();
    kept.byPath[resourcePath] = made;
    return made;
}

ElementScan::ElementScan(const std::string& resourcePath) {
    std::shared_ptr<Kept> kept = KeptVersion(resourcePath);
    if (kept) {
        reader_ = std::make_unique<Reader>();
        reader_->source = resourcePath;
        reader_->fast = true;
        reader_->parsed = kept->parsed;
        return;
    }
    *this = ElementScan(Resources::LoadText(resourcePath), resourcePath, 0);
}

std::optional<std::string> ElementScan::LastMatch(const std::string& resourcePath, const std::string& element,
                                                  const std::string& keyAttr, const std::string& keyValue,
                                                  const std::string& resultAttr) {
    auto plain = [&] {
        ElementScan scan(Resources::LoadText(resourcePath), resourcePath, 0);
        return LastMatch(scan, element, keyAttr, keyValue, resultAttr);
    };
    std::shared_ptr<Kept> kept = KeptVersion(resourcePath);
    if (!kept) return plain();
    std::optional<std::string> result;
    bool throws = false;
    {
        std::lock_guard<std::mutex> lock(Documents().mutex);
        auto at = kept->indexes.find({element, keyAttr, resultAttr});
        if (at == kept->indexes.end())
            at = kept->indexes
                     .emplace(std::make_tuple(element, keyAttr, resultAttr),
                              BuildIndex(*kept->parsed, element, keyAttr, resultAttr))
                     .first;
        const Index& index = at->second;
        throws = !index.usable;
        if (!throws) {
            auto found = index.byKey.find(keyValue);
            if (found != index.byKey.end()) {
                throws = found->second.tooLong;
                result = found->second.value;
            }
        }
    }
    // An over-long value is reported by the scan itself, with its line.
    return throws ? plain() : result;
}

std::optional<std::string> ElementScan::LastMatch(ElementScan& scan, const std::string& element,
                                                  const std::string& keyAttr, const std::string& keyValue,
                                                  const std::string& resultAttr) {
    std::optional<std::string> result;
    if (scan.reader_ && scan.reader_->fast) {
        // The same walk, comparing in place.
        while (scan.Next()) {
            if (scan.IsEnd() || scan.Name() != element) continue;
            std::optional<std::string_view> key = scan.FastAttr(keyAttr);
            if (key && *key == keyValue) result = std::string(scan.FastAttr(resultAttr).value_or(""));
        }
        return result;
    }
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != element) continue;
        std::optional<std::string> key = scan.Attr(keyAttr);
        if (key && *key == keyValue) result = scan.Attr(resultAttr).value_or("");
    }
    return result;
}

}  // namespace engine
