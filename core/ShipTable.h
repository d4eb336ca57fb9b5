#pragma once
// The ship table (files::kShipTable) read in one place: a ship's record by its
// id or its template name. As the table has always been read, the last entry
// for the ship stands; nothing when the table has none. Throws DataError as a
// scan of the table does (a missing or broken file).
#include <optional>
#include <string>
#include <utility>

namespace shiptable {

class Record {
public:
    // The column's text; "" when the entry lacks it.
    std::string Text(const std::string& column) const;

private:
    friend std::optional<Record> Find(const std::string& keyColumn, const std::string& key);
    Record(std::string keyColumn, std::string key) : keyColumn_(std::move(keyColumn)), key_(std::move(key)) {}
    // The entry is found again by its key for each column: the table's lookups
    // answer every key of a query at once per version of the file.
    std::string keyColumn_, key_;
};

std::optional<Record> ById(int id);
std::optional<Record> ByTemplate(const std::string& prefab);
// The last entry whose keyColumn reads key.
std::optional<Record> Find(const std::string& keyColumn, const std::string& key);

}  // namespace shiptable
