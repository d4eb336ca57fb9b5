#pragma once
// Forward scan over the elements of one XML data file, the way every data
// lookup reads the content: start and empty elements with their attributes,
// and end elements under their name with no attributes, in document order.
// Declarations, comments and text are skipped.
//
// A document that breaks is read up to the break: every element before it is
// visited normally, then Next() throws DataError naming the file and line.
// No DTD is loaded, no external entity is fetched and nothing goes to the
// network; libxml2 prints nothing of its own.
//
//   ElementScan scan("XML_Store/XML_ui/English");
//   while (scan.Next())
//       if (scan.Name() == "message" && scan.Attr("name") == key) text = scan.Attr("text").value_or("");
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ElementScan {
public:
    // Loads the text resource `resourcePath` (without ".xml"); throws DataError
    // when it is missing or the path would leave the content root.
    explicit ElementScan(const std::string& resourcePath);
    // Scans text held in memory; `displayName` names it in error messages.
    static ElementScan FromText(std::string text, std::string displayName);

    ElementScan(ElementScan&&) noexcept;
    ElementScan& operator=(ElementScan&&) noexcept;
    ~ElementScan();

    // Advances to the next start, empty or end element; false at the end of the
    // document. Throws DataError when the document is broken at this point.
    bool Next();

    const std::string& Name() const { return name_; }
    bool IsEnd() const { return isEnd_; }
    bool IsEmpty() const { return isEmpty_; }
    // Line of the current element (for messages).
    int Line() const;
    // The resource path or display name being scanned.
    const std::string& Source() const;

    // The attribute's text; nothing when the element does not carry it (which
    // differs from ""), and always nothing on an end element.
    std::optional<std::string> Attr(const std::string& name) const;

    // Strict reads: throw DataError naming file, element, attribute and text
    // when the attribute is absent or does not convert.
    int32_t Int(const std::string& name) const;
    float Float(const std::string& name) const;
    bool Bool(const std::string& name) const;
    // Lenient reads: 0, 0.0f or false instead.
    int32_t LenientInt(const std::string& name) const;
    float LenientFloat(const std::string& name) const;
    bool LenientBool(const std::string& name) const;

    // The conversions on their own. Integer: decimal digits with an optional
    // sign, fitting int32. Float: decimal with "." and an optional exponent.
    // Boolean: "true"/"false" in any letter case. Surrounding blanks are allowed.
    // Independent of the C locale.
    static std::optional<int32_t> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);

    // The result attribute of the last element named `element` whose `keyAttr`
    // equals `keyValue` exactly; nothing when no element matches (a matching
    // element without the result attribute gives ""). Throws like the scan.
    static std::optional<std::string> LastMatch(const std::string& resourcePath, const std::string& element,
                                                const std::string& keyAttr, const std::string& keyValue,
                                                const std::string& resultAttr);
    // The same over a scan that has not been advanced yet.
    static std::optional<std::string> LastMatch(ElementScan& scan, const std::string& element,
                                                const std::string& keyAttr, const std::string& keyValue,
                                                const std::string& resultAttr);

    // What is kept of one version of a data file (see KeptVersion).
    struct Kept;

private:
    struct Reader;
    // The kept reading of the file's current version, made now when the file
    // has settled; nothing when it is missing, refused, just changed or left
    // to libxml2. Throws as a read of the file does.
    static std::shared_ptr<Kept> KeptVersion(const std::string& resourcePath);
    ElementScan(std::string text, std::string displayName, int);
    // The attribute as the scanner read it (a scan it took only).
    std::optional<std::string_view> FastAttr(const std::string& name) const;
    [[noreturn]] void ThrowTooLong(const std::string& name, size_t length) const;
    [[noreturn]] void ThrowConversion(const std::string& attr, const std::optional<std::string>& text,
                                      const char* kind) const;

    std::unique_ptr<Reader> reader_;
    std::string name_;
    bool isEnd_ = false;
    bool isEmpty_ = false;
};

// Also reachable under the XML service namespace.
namespace xml {
using engine::ElementScan;
}

}  // namespace engine
