#pragma once
// The one way a component reads its localized texts: "langfile" is read once
// when the component starts, and each text is looked up by key in a table
// whose path is the table's folder followed by that file name. The last
// element whose key matches gives the text; with no match the component keeps
// showing the result of its previous lookup (empty before the first).
//
//   LocalizedTable loc;                          // a field of the component
//   void Start() { loc.ReadLangfile(); ... }
//   txt->SetText(loc.Lookup(TextTables::UI, "Buy"));
//
// A missing table (also while "langfile" is still "") or a broken one throws
// engine::DataError, which abandons the calling operation.
#include <string>

// Where a localized table lives and how its elements are keyed.
struct TextTable {
    const char* folder;      // path prefix; "langfile" follows directly
    const char* element;     // element name
    const char* keyAttr;     // attribute compared with the key
    const char* resultAttr;  // attribute that holds the text
};

namespace TextTables {
inline constexpr TextTable UI{"XML_Store/XML_ui/", "message", "name", "text"};
inline constexpr TextTable Message{"XML_Store/XML_message/", "message", "name", "text"};
inline constexpr TextTable Goods{"XML_Store/XML_goods/lang_goods/", "goods", "name", "text"};
inline constexpr TextTable ShipType{"XML_Store/XML_ship/lang_ship/", "ship", "name", "text"};
inline constexpr TextTable CityNames{"XML_Store/XML_city/lang_citylist/", "city", "gomap", "name"};
}  // namespace TextTables

class LocalizedTable {
public:
    // Reads "langfile" from the store; call once when the component starts.
    void ReadLangfile();
    const std::string& langfile() const { return s_langfile; }
    void SetLangfile(const std::string& langfile) { s_langfile = langfile; }

    // The localized resource path: folder + langfile (tables and pictures alike).
    std::string PathIn(const std::string& folder) const { return folder + s_langfile; }

    // The text for key in the table; the previous result when nothing matches.
    const std::string& Lookup(const TextTable& table, const std::string& key);
    // The text for key, or `fallback` when the table has none; keeps no result.
    std::string TextOr(const TextTable& table, const std::string& key, const std::string& fallback) const;

    // Ship types start from the type name itself: with no match the name comes
    // back unchanged. Every element whose name equals the text found so far
    // replaces it, so a translation that is itself a type name is translated again.
    std::string LookupShipType(const std::string& typeName) const;

    // The result of the last Lookup.
    const std::string& last() const { return s_text; }

private:
    std::string s_langfile;
    std::string s_text;
};
