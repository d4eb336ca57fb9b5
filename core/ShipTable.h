#pragma once
// The ship table (files::kShipTable) read in one place: a ship's record by its
// id or its template name. As the table has always been read, the last entry
// for the ship stands; nothing when the table has none. Throws DataError as a
// scan of the table does (a missing or broken file).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class ElementScan;
}

namespace shiptable {

class Record {
public:
    // The column's text; "" when the entry lacks it.
    std::string Text(const std::string& column) const;
    // The column's text; nothing when the entry lacks it (which differs from "").
    std::optional<std::string> Attr(const std::string& column) const;
    // Strict reads: throw DataError naming the table, the entry's line, the
    // column and its text when the column is absent or no number, as a scan
    // of the table does.
    int32_t Int(const std::string& column) const;
    float Float(const std::string& column) const;

private:
    friend std::optional<Record> Find(const std::string& keyColumn, const std::string& key);
    Record(std::string keyColumn, std::string key) : keyColumn_(std::move(keyColumn)), key_(std::move(key)) {}
    // The entry is found again by its key for each column: the table's lookups
    // answer every key of a query at once per version of the file.
    std::string keyColumn_, key_;
    // Rarely needed (an absent column, a read that fails): the entry itself,
    // found by scanning the table to its last match, and `use` called on it.
    template <class F>
    auto AtEntry(F&& use) const;
};

std::optional<Record> ById(int id);
std::optional<Record> ByTemplate(const std::string& prefab);
// Calls visit with each of the table's ship entries in the file's order (for
// lists: the shipyard's cards, the fleet's, the mission sheet's hint).
void ForEach(const std::function<void(const engine::ElementScan& entry)>& visit);
// Every template name the table has, once each, in sorted order.
std::vector<std::string> Templates();
// The last entry whose keyColumn reads key.
std::optional<Record> Find(const std::string& keyColumn, const std::string& key);

}  // namespace shiptable
