#include "core/ShipTable.h"

#include "core/Names.h"
#include "engine/xml/ElementScan.h"

namespace shiptable {

std::string Record::Text(const std::string& column) const {
    return engine::ElementScan::LastMatch(files::kShipTable, "ship", keyColumn_, key_, column).value_or("");
}

std::optional<Record> Find(const std::string& keyColumn, const std::string& key) {
    if (!engine::ElementScan::LastMatch(files::kShipTable, "ship", keyColumn, key, keyColumn)) return std::nullopt;
    return Record(keyColumn, key);
}

std::optional<Record> ById(int id) { return Find("id", std::to_string(id)); }

std::optional<Record> ByTemplate(const std::string& prefab) { return Find("prefab", prefab); }

}  // namespace shiptable
