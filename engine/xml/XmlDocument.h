#pragma once
// A whole XML document in memory, for the few readers that need a tree (the
// city-name translations, the level file) and for the tools that write files.
// Data lookups use ElementScan instead.
//
// Parsing refuses nothing a data file needs and fetches nothing: no DTD is
// loaded, no external entity is read, no network is used.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace engine {

// A light handle on one element of an XmlDocument. Valid while its document
// lives and the element has not been removed; a default handle is "none".
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const XmlNode& other) const { return node_ == other.node_; }

    std::string Name() const;
    // Concatenated text of the element and everything inside it.
    std::string Text() const;
    void SetText(const std::string& text);

    std::optional<std::string> Attr(const std::string& name) const;
    void SetAttr(const std::string& name, const std::string& value);
    void RemoveAttr(const std::string& name);
    void RemoveAllAttrs();

    XmlNode Parent() const;
    // Element children in document order (text and comments are skipped).
    std::vector<XmlNode> Children() const;
    XmlNode FirstChild(const std::string& name) const;

    // Path query relative to this element: element names separated by "/",
    // each step taking the children of that name ("*" takes any). A leading "/"
    // starts at the document, so the first step names the root; an empty step
    // ("//name") takes descendants at any depth. Results in document order.
    std::vector<XmlNode> SelectNodes(const std::string& path) const;
    XmlNode SelectSingleNode(const std::string& path) const;

    // Creates an element and appends it as the last child.
    XmlNode AppendElement(const std::string& name);
    // Appends an element made by XmlDocument::CreateElement, or moves an
    // element of the same document here.
    void AppendChild(XmlNode child);
    // Removes and frees a child element (handles on it become invalid).
    void RemoveChild(XmlNode child);
    // Removes every child node, text and comments included.
    void RemoveAllChildren();

    _xmlNode* Raw() const { return node_; }

private:
    _xmlNode* node_ = nullptr;
};

class XmlDocument {
public:
    // An empty document without a root element.
    XmlDocument();
    // Throws DataError with the name, line and reason when the text is not
    // well-formed XML.
    static XmlDocument Parse(const std::string& text, const std::string& displayName = "XML text");
    // A text resource under the content root (path without ".xml").
    static XmlDocument Load(const std::string& resourcePath);
    // A file anywhere (user data: captured layouts, the writable level file).
    static XmlDocument LoadFile(const std::filesystem::path& file);

    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    ~XmlDocument();

    XmlNode Root() const;
    // Makes a new root element, replacing (and freeing) any old one.
    XmlNode SetRoot(const std::string& name);
    // An element of this document not yet placed in the tree; freed with the
    // document if it is never appended.
    XmlNode CreateElement(const std::string& name);

    // Path queries from the document: "system/level" and "/system/level" both
    // name the root "system" and its "level" children.
    std::vector<XmlNode> SelectNodes(const std::string& path) const;
    XmlNode SelectSingleNode(const std::string& path) const;

    // UTF-8, indented, with an XML declaration. Save creates parent folders and
    // replaces the file in one step, so a crash never leaves half a file;
    // throws DataError when it cannot be written.
    std::string ToString() const;
    void Save(const std::filesystem::path& file) const;

private:
    explicit XmlDocument(_xmlDoc* doc);
    void Free();

    _xmlDoc* doc_ = nullptr;
};

}  // namespace engine
