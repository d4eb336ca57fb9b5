#pragma once
// Steps shared by the labels under a city icon (name picture, name text,
// scene text): where they are drawn, which city they belong to, and the
// lookup of the city's entry in a city table.
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/xml/ElementScan.h"

namespace citylabel {

// Labels are drawn above the map's pictures.
inline constexpr int kSortingOrder = 10;

// The city a label belongs to: the name of its icon's root object.
std::string CityOf(const engine::Component& label);

// Scans `table` for "city" elements whose "gomap" is `city`; the last one's
// `attr` goes into `value`. With no match `value` keeps what it held.
const std::string& Lookup(std::optional<engine::ElementScan>& reader, const std::string& table,
                          const std::string& city, const char* attr, std::string& value);

}  // namespace citylabel
