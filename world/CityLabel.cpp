/*
 * Finds the city a label belongs to and reads one attribute of that city from an XML table. The
 * caller owns both the reader and the result string, and the returned reference is to that string.
 */
#include "world/CityLabel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace citylabel {

std::string CityOf(const engine::Component& label) { return label.transform()->root()->gameObject->name; }

const std::string& Lookup(std::optional<engine::ElementScan>& reader, const std::string& table,
                          const std::string& city, const char* attr, std::string& value) {
    reader.emplace(table);
    while (reader->Next()) {
        if (reader->Name() != "city") continue;
        // An element without "gomap" yields an empty optional, which equals no string, so it is
        // passed over. A match that lacks `attr` sets `value` to "".
        if (reader->Attr("gomap") == city) value = reader->Attr(attr).value_or("");
    }
    reader.reset();
    return value;
}

}  // namespace citylabel
