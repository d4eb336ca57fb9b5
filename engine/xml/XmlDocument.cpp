/*
 * Wraps a libxml2 tree for reading, editing, path selection and saving. Parse checks the text,
 * builds the tree while gathering errors through a thread-local pointer, checks value lengths, and
 * only then hands the tree to an XmlDocument, which owns and frees it. XmlNode is a bare pointer
 * into that tree, so it is valid only while its document lives and its element has not been
 * removed. Calls on an empty node or a moved-from document do nothing or return an empty result.
 * New elements start under a hidden holder and move into the tree through AppendChild.
 */
#include "engine/xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/xml/LibXml.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string Str(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// Takes an xmlChar* the caller must free.
std::string Take(xmlChar* s) {
    // The copy is made before the free, because `s` is the only handle to the buffer.
    std::string out = Str(s);
    if (s) xmlFree(s);
    return out;
}

// First error of one parse, collected instead of libxml2 printing it.
struct ParseErrors {
    std::string message;
    int line = 0;
    bool fatal = false;
};
// Points at the collector of the parse now running on this thread, or null between parses; Parse
// sets and restores it.
thread_local ParseErrors* tErrors = nullptr;

void OnParseError(void*, xmlErrorPtr e) {
    if (!tErrors || !e || e->level < XML_ERR_ERROR) return;
    bool fatal = e->level == XML_ERR_FATAL;
    if (!tErrors->message.empty() && (tErrors->fatal || !fatal)) return;
    std::string message = e->message ? e->message : "malformed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';  // one log line
    tErrors->message = message;
    tErrors->line = e->line;
    tErrors->fatal = fatal;
}

// Elements made by CreateElement wait as children of a holder node that is
// not part of the tree, so the document frees them if they are never used.
xmlNodePtr Holder(xmlDocPtr doc) { return doc ? static_cast<xmlNodePtr>(doc->_private) : nullptr; }

// An element with a namespace prefix matches only as "prefix:name"; one in a default namespace has
// no prefix and matches by its plain name. The type test comes first because text and comment
// nodes share the child lists.
bool Matches(xmlNodePtr n, std::string_view step) {
    if (n->type != XML_ELEMENT_NODE) return false;
    if (step == "*") return true;
    if (n->ns && n->ns->prefix) {
        std::string qualified = Str(n->ns->prefix) + ":" + Str(n->name);
        return qualified == step;
    }
    return std::string_view(reinterpret_cast<const char*>(n->name)) == step;
}

// Adds each match before the matches below it. `seen` is needed because the starting nodes may lie
// inside one another, which would otherwise list a shared descendant twice.
void CollectDescendants(xmlNodePtr from, std::string_view step, std::vector<xmlNodePtr>& out,
                        std::unordered_set<xmlNodePtr>& seen) {
    for (xmlNodePtr c = from->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (Matches(c, step) && seen.insert(c).second) out.push_back(c);
        CollectDescendants(c, step, out, seen);
    }
}

// Walks the path one step at a time, replacing the set of current nodes with their matching
// children. For "/a//b" it starts at the document node and steps to "a"; the empty step between
// the two slashes then sets `descendants`, so "b" is sought at any depth below. Only names, "*",
// "." and the slashes have meaning: a predicate or ".." is compared as an element name. Matches
// come grouped by the node they were found under.
std::vector<XmlNode> Select(xmlNodePtr context, xmlDocPtr doc, const std::string& path) {
    std::vector<XmlNode> result;
    if (!context) return result;
    std::string_view p = path;
    std::vector<xmlNodePtr> current;
    if (!p.empty() && p.front() == '/') {
        if (!doc) return result;
        // The document node lists the root element among its children.
        current.push_back(reinterpret_cast<xmlNodePtr>(doc));
        p.remove_prefix(1);
    } else {
        current.push_back(context);
    }
    bool descendants = false;
    while (!p.empty() || descendants) {
        size_t slash = p.find('/');
        std::string_view step = p.substr(0, slash);
        p = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
        if (step.empty()) {
            if (p.empty()) break;  // a trailing "/"
            descendants = true;
            continue;
        }
        if (step == ".") continue;
        std::vector<xmlNodePtr> next;
        std::unordered_set<xmlNodePtr> seen;
        for (xmlNodePtr n : current) {
            if (descendants) {
                CollectDescendants(n, step, next, seen);
            } else {
                for (xmlNodePtr c = n->children; c; c = c->next)
                    if (Matches(c, step) && seen.insert(c).second) next.push_back(c);
            }
        }
        current = std::move(next);
        descendants = false;
        if (current.empty()) return result;
    }
    // The path "/" leaves the document node itself in the set; it is not an element and must not
    // be wrapped as one. An empty path on an element gives that element back.
    for (xmlNodePtr n : current)
        if (n->type == XML_ELEMENT_NODE) result.emplace_back(n);
    return result;
}

// The first attribute value or text in the tree longer than a data value may
// be, as "element \"name\" line N"; "" when there is none. Walks without
// recursion, so nesting depth costs nothing.
std::string OversizedValue(xmlDocPtr doc) {
    // Lengths are in bytes, and the limit itself still passes: 65536 is accepted, 65537 is
    // reported.
    xmlNodePtr n = xmlDocGetRootElement(doc);
    while (n) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content && xmlStrlen(n->content) > static_cast<int>(xmlsetup::kMaxValueLength))
                return "a text at line " + std::to_string(n->line);
        } else if (n->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                for (xmlNodePtr v = a->children; v; v = v->next)
                    if (v->content && xmlStrlen(v->content) > static_cast<int>(xmlsetup::kMaxValueLength))
                        return "attribute " + LogValue(Str(a->name)) + " at line " + std::to_string(n->line);
        }
        // Only elements are descended into. The children pointer of an entity reference leads to
        // its declaration, outside this walk.
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        // Climbs until some ancestor has a next sibling. Reaching the document node means that the
        // whole tree has been visited.
        while (n && !n->next) {
            n = n->parent;
            if (n && n->type == XML_DOCUMENT_NODE) n = nullptr;
        }
        if (n) n = n->next;
    }
    return "";
}

}  // namespace

// ---- XmlNode ----

std::string XmlNode::Name() const {
    if (!node_) return "";
    if (node_->ns && node_->ns->prefix) return Str(node_->ns->prefix) + ":" + Str(node_->name);
    return Str(node_->name);
}

// Joins the text of the whole subtree, not just the element's own text nodes.
std::string XmlNode::Text() const { return node_ ? Take(xmlNodeGetContent(node_)) : ""; }

// Child elements are removed along with the old text, so nodes that refer to them become invalid.
// Empty text leaves the element without children.
void XmlNode::SetText(const std::string& text) {
    if (!node_) return;
    RemoveAllChildren();
    // A text node is written escaped; xmlNodeSetContent would read entities.
    if (!text.empty()) xmlAddChild(node_, xmlNewDocTextLen(node_->doc, X(text), static_cast<int>(text.size())));
}

// xmlGetProp returns a copy that Take frees. A missing attribute gives nothing, while an empty one
// gives "".
std::optional<std::string> XmlNode::Attr(const std::string& name) const {
    if (!node_) return std::nullopt;
    xmlChar* value = xmlGetProp(node_, X(name));
    if (!value) return std::nullopt;
    return Take(value);
}

void XmlNode::SetAttr(const std::string& name, const std::string& value) {
    if (node_) xmlSetProp(node_, X(name), X(value));
}

void XmlNode::RemoveAttr(const std::string& name) {
    if (!node_) return;
    for (xmlAttrPtr a = node_->properties; a; a = a->next)
        if (Str(a->name) == name) {
            // Removal frees `a`, so the loop must end here instead of reading a->next.
            xmlRemoveProp(a);
            return;
        }
}

void XmlNode::RemoveAllAttrs() {
    if (!node_) return;
    while (node_->properties) xmlRemoveProp(node_->properties);
}

// The root's parent is the document node and a fresh element's parent is the holder; both are
// reported as no parent, so neither leaks out as an element.
XmlNode XmlNode::Parent() const {
    if (!node_ || !node_->parent || node_->parent->type != XML_ELEMENT_NODE) return XmlNode();
    if (node_->parent == Holder(node_->doc)) return XmlNode();
    return XmlNode(node_->parent);
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> out;
    if (!node_) return out;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) out.emplace_back(c);
    return out;
}

// Uses the same matching as a path step, so "*" gives the first child element of any name.
XmlNode XmlNode::FirstChild(const std::string& name) const {
    if (!node_) return XmlNode();
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (Matches(c, name)) return XmlNode(c);
    return XmlNode();
}

std::vector<XmlNode> XmlNode::SelectNodes(const std::string& path) const {
    return Select(node_, node_ ? node_->doc : nullptr, path);
}

XmlNode XmlNode::SelectSingleNode(const std::string& path) const {
    auto nodes = SelectNodes(path);
    return nodes.empty() ? XmlNode() : nodes.front();
}

XmlNode XmlNode::AppendElement(const std::string& name) {
    if (!node_) return XmlNode();
    // xmlNewChild would give the element its parent's namespace.
    return XmlNode(xmlAddChild(node_, xmlNewDocNode(node_->doc, nullptr, X(name), nullptr)));
}

// Moves the element instead of copying it: a child already under this node goes to the end. A node
// from another document, the node itself or one of its ancestors is ignored without an error.
void XmlNode::AppendChild(XmlNode child) {
    if (!node_ || !child.node_ || child.node_ == node_ || child.node_->doc != node_->doc) return;
    for (xmlNodePtr up = node_; up; up = up->parent)
        if (up == child.node_) return;  // would make a cycle
    // Detaches the child from its old parent or from the holder, so it never hangs in two child
    // lists.
    xmlUnlinkNode(child.node_);
    xmlAddChild(node_, child.node_);
}

// Frees the element with its whole subtree, so every XmlNode that refers into it is invalid
// afterwards. A node that is not a direct child is left alone.
void XmlNode::RemoveChild(XmlNode child) {
    if (!node_ || !child.node_ || child.node_->parent != node_) return;
    xmlUnlinkNode(child.node_);
    xmlFreeNode(child.node_);
}

void XmlNode::RemoveAllChildren() {
    if (!node_) return;
    // Takes the head of the list afresh each time, since the node just freed can no longer lead to
    // its sibling. Text and comments go too; attributes stay.
    while (xmlNodePtr c = node_->children) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
}

// ---- XmlDocument ----

XmlDocument::XmlDocument() : XmlDocument(xmlNewDoc(BAD_CAST "1.0")) {}

// Takes ownership of `doc`. The _private field is the holder's slot and must start null, or Holder
// would treat a stray pointer as a node.
XmlDocument::XmlDocument(_xmlDoc* doc) : doc_(doc) {
    if (!doc_) throw DataError("out of memory for an XML document");
    doc_->_private = nullptr;
    // xmlFreeDoc frees the encoding string, so it has to be a heap copy and not the literal.
    if (!doc_->encoding) doc_->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

XmlDocument XmlDocument::Parse(const std::string& text, const std::string& displayName) {
    xmlsetup::Init();
    const std::string name = LogValue(displayName);
    // libxml2 takes the length as an int, so a larger size would not survive the cast below.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw DataError("XML document " + name + " is too large");
    std::string refusal = xmlsetup::Refusal(text);
    if (!refusal.empty()) throw DataError("XML document " + name + " is refused: " + refusal);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw DataError("out of memory parsing " + name);
    // Set on this parser context, so errors of this parse go to the collector and not to the log
    // handlers that Init installed.
    ctxt->sax->serror = &OnParseError;
    ParseErrors errors;
    // The previous collector is put back after the parse, because `errors` is a local and the
    // pointer must not outlive it.
    ParseErrors* outer = tErrors;
    tErrors = &errors;
    // No XML_PARSE_NOENT, no DTD loading, no network: nothing outside the text
    // is read and entities are not expanded into the tree.
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), displayName.c_str(),
                                      nullptr, XML_PARSE_NONET);
    // Must be read before the context is freed.
    bool wellFormed = ctxt->wellFormed != 0;
    tErrors = outer;
    xmlFreeParserCtxt(ctxt);
    if (!doc || !wellFormed) {
        // No XmlDocument owns the tree yet, so each path that throws has to free it by hand.
        if (doc) xmlFreeDoc(doc);
        throw DataError("XML document " + name + " is malformed at line " + std::to_string(errors.line) + ": " +
                        (errors.message.empty() ? std::string("not well-formed") : errors.message));
    }
    std::string oversized = OversizedValue(doc);
    if (!oversized.empty()) {
        xmlFreeDoc(doc);
        throw DataError("XML document " + name + " is refused: " + oversized + " is longer than a data value may be");
    }
    return XmlDocument(doc);
}

XmlDocument XmlDocument::Load(const std::string& resourcePath) {
    return Parse(Resources::LoadText(resourcePath), resourcePath);
}

XmlDocument XmlDocument::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError("XML file \"" + file.string() + "\" is missing or unreadable");
    std::ostringstream text;
    // Binary mode hands Parse the bytes unchanged, which it needs to tell the encoding.
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// The source is left without a tree, so its destructor frees nothing. Existing nodes stay valid,
// since the tree itself does not move.
XmlDocument::XmlDocument(XmlDocument&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
    if (this != &other) {
        Free();
        doc_ = other.doc_;
        other.doc_ = nullptr;
    }
    return *this;
}

XmlDocument::~XmlDocument() { Free(); }

void XmlDocument::Free() {
    if (!doc_) return;
    // xmlFreeDoc knows nothing of the holder, so unused elements are freed here. This comes first
    // because freeing a node still consults its document.
    if (xmlNodePtr holder = Holder(doc_)) xmlFreeNode(holder);
    doc_->_private = nullptr;
    xmlFreeDoc(doc_);
    doc_ = nullptr;
}

XmlNode XmlDocument::Root() const { return XmlNode(doc_ ? xmlDocGetRootElement(doc_) : nullptr); }

XmlNode XmlDocument::SetRoot(const std::string& name) {
    if (!doc_) return XmlNode();
    xmlNodePtr root = xmlNewDocNode(doc_, nullptr, X(name), nullptr);
    // Returns the old root unlinked; freeing it invalidates all nodes that refer into the old
    // tree.
    xmlNodePtr old = xmlDocSetRootElement(doc_, root);
    if (old) xmlFreeNode(old);
    return XmlNode(root);
}

XmlNode XmlDocument::CreateElement(const std::string& name) {
    if (!doc_) return XmlNode();
    xmlNodePtr holder = Holder(doc_);
    // The holder is made on first use. An element stays under it, absent from the saved text,
    // until AppendChild moves it.
    if (!holder) {
        holder = xmlNewDocNode(doc_, nullptr, BAD_CAST "holder", nullptr);
        doc_->_private = holder;
    }
    return XmlNode(xmlAddChild(holder, xmlNewDocNode(doc_, nullptr, X(name), nullptr)));
}

std::vector<XmlNode> XmlDocument::SelectNodes(const std::string& path) const {
    if (!doc_) return {};
    // A relative path starts at the document, so "a/b" becomes "/a/b" and its first step must
    // match the root element. An empty path becomes "/" and selects nothing.
    std::string absolute = (!path.empty() && path.front() == '/') ? path : "/" + path;
    return Select(reinterpret_cast<xmlNodePtr>(doc_), doc_, absolute);
}

XmlNode XmlDocument::SelectSingleNode(const std::string& path) const {
    auto nodes = SelectNodes(path);
    return nodes.empty() ? XmlNode() : nodes.front();
}

std::string XmlDocument::ToString() const {
    if (!doc_) return "";
    xmlChar* mem = nullptr;
    int size = 0;
    // The last argument asks for indented output. libxml2 allocates the buffer, which is copied
    // and then freed.
    xmlDocDumpFormatMemoryEnc(doc_, &mem, &size, "UTF-8", 1);
    std::string out = mem ? std::string(reinterpret_cast<const char*>(mem), static_cast<size_t>(size)) : "";
    if (mem) xmlFree(mem);
    return out;
}

// Writes "x.xml.tmp" beside "x.xml" and then renames it over the target, so a failed write leaves
// the old file as it was.
void XmlDocument::Save(const std::filesystem::path& file) const {
    std::string text = ToString();
    std::error_code ec;
    // An error here is not checked: if the directory is still missing, opening the stream fails
    // and is caught below.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        // A stream keeps its failed state, so this one test covers opening, writing and flushing.
        if (!out) {
            // Windows does not delete a file that is still open this way, so the stream is closed
            // first.
            out.close();
            fs::remove(temp, ec);
            throw DataError("XML file \"" + file.string() + "\" could not be written");
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // A separate code keeps the rename error in `ec` for the message.
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw DataError("XML file \"" + file.string() + "\" could not be written (" + ec.message() + ")");
    }
}

}  // namespace engine
