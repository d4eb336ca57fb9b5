/*
 * Looks up ship entries in the table and reads their columns. A Record holds nothing of the entry
 * but the column and value that identify it, so each read queries the table again. Attr, Int and
 * Float try the LastMatch lookup first and turn to AtEntry, which scans the file, when that text
 * does not settle the answer.
 */
#include "core/ShipTable.h"

#include "core/Names.h"
#include "engine/xml/ElementScan.h"

#include <set>

namespace shiptable {

std::string Record::Text(const std::string& column) const {
    return engine::ElementScan::LastMatch(files::kShipTable, "ship", keyColumn_, key_, column).value_or("");
}

template <class F>
auto Record::AtEntry(F&& use) const {
    auto matches = [this](const engine::ElementScan& scan) {
        return !scan.IsEnd() && scan.Name() == "ship" && scan.Attr(keyColumn_) == key_;
    };
    // The first scan counts the matches, the second stops on the last: with three, count falls 3,
    // 2, 1, 0 and the loop ends before Next leaves the third.
    int count = 0;
    {
        engine::ElementScan scan(files::kShipTable);
        while (scan.Next()) count += matches(scan);
    }
    engine::ElementScan scan(files::kShipTable);
    while (count > 0 && scan.Next())
        if (matches(scan)) --count;
    if (count == 0) return use(scan);
    // The file changed between the two scans and lost the entry: an empty one.
    engine::ElementScan empty = engine::ElementScan::FromText("<ship/>", files::kShipTable);
    empty.Next();
    return use(empty);
}

std::optional<std::string> Record::Attr(const std::string& column) const {
    std::string text = Text(column);
    // Text gives "" for an absent column and for an empty one alike, so only that case needs the
    // entry itself.
    if (!text.empty()) return text;
    return AtEntry([&](const engine::ElementScan& scan) { return scan.Attr(column); });
}

int32_t Record::Int(const std::string& column) const {
    // Text that does not parse is read again at the entry, so that the scan's own strict read
    // reports it.
    if (auto v = engine::ElementScan::ParseInt(Text(column))) return *v;
    return AtEntry([&](const engine::ElementScan& scan) { return scan.Int(column); });
}

float Record::Float(const std::string& column) const {
    if (auto v = engine::ElementScan::ParseFloat(Text(column))) return *v;
    return AtEntry([&](const engine::ElementScan& scan) { return scan.Float(column); });
}

std::optional<Record> Find(const std::string& keyColumn, const std::string& key) {
    // Asks for the key column itself, which a matching entry must have, so no value means no
    // entry.
    if (!engine::ElementScan::LastMatch(files::kShipTable, "ship", keyColumn, key, keyColumn)) return std::nullopt;
    return Record(keyColumn, key);
}

void ForEach(const std::function<void(const engine::ElementScan& entry)>& visit) {
    engine::ElementScan scan(files::kShipTable);
    while (scan.Next())
        if (!scan.IsEnd() && scan.Name() == "ship") visit(scan);
}

std::vector<std::string> Templates() {
    std::set<std::string> names;
    ForEach([&](const engine::ElementScan& entry) {
        if (auto prefab = entry.Attr("prefab")) names.insert(*prefab);
    });
    return {names.begin(), names.end()};
}

std::optional<Record> ById(int id) { return Find("id", std::to_string(id)); }

std::optional<Record> ByTemplate(const std::string& prefab) { return Find("prefab", prefab); }

}  // namespace shiptable
