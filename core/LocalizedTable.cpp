/*
 * Looks texts up by scanning the table file that the folder and the language file name form
 * together. Each call scans anew; only Lookup keeps its result, which it returns again when a
 * later key has no match.
 */
#include "core/LocalizedTable.h"

#include "core/StoreKeys.h"
#include "engine/store/PersistentStore.h"
#include "engine/xml/ElementScan.h"

void LocalizedTable::ReadLangfile() { s_langfile = engine::PersistentStore::GetString(keys::kLangfile); }

const std::string& LocalizedTable::Lookup(const TextTable& table, const std::string& key) {
    std::optional<std::string> found =
        engine::ElementScan::LastMatch(PathIn(table.folder), table.element, table.keyAttr, key, table.resultAttr);
    // The returned reference points at this member, so the next successful Lookup changes the text
    // behind it.
    if (found) s_text = std::move(*found);
    return s_text;
}

std::string LocalizedTable::TextOr(const TextTable& table, const std::string& key, const std::string& fallback) const {
    std::optional<std::string> found =
        engine::ElementScan::LastMatch(PathIn(table.folder), table.element, table.keyAttr, key, table.resultAttr);
    return found ? *found : fallback;
}

std::string LocalizedTable::LookupShipType(const std::string& typeName) const {
    const TextTable& table = TextTables::ShipType;
    std::string current = typeName;
    engine::ElementScan scan(PathIn(table.folder));
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != table.element) continue;
        std::optional<std::string> name = scan.Attr(table.keyAttr);
        // One pass from top to bottom: A to B followed by B to C yields C, while the reverse order
        // yields B.
        if (name && *name == current) current = scan.Attr(table.resultAttr).value_or("");
    }
    return current;
}
