#pragma once
// Steps shared by the region and city layouts and by their capture tools: the
// layout record is the same in both files.
#include <string>

#include "engine/object/GameObject.h"
#include "engine/xml/XmlDocument.h"

namespace layout {

// Builds the template folder + prefab, or throws DataError naming the layout
// file and element: a missing template stops the layout at that element.
engine::GameObject* Create(const std::string& folder, const std::string& prefab, const std::string& source,
                           const std::string& element, const std::string& name);

// Flips and drawing order of the object's own picture; nothing when it has none.
void ApplyPicture(engine::GameObject* go, bool flipX, bool flipY, int orderInLayer);

// Shortest text that reads back to the same float, "." as decimal separator.
std::string FormatFloat(float value);

// Appends one captured element with the record's attributes in file order.
// `ico` is written only for city icons.
void AppendRecord(engine::XmlNode root, const std::string& element, int id, engine::GameObject* go, bool withIco);

// The captured file under the user data folder, ready to be filled: the
// existing document's root emptied, or a new document with root "system".
engine::XmlDocument OpenCapture(const std::string& file);

// A file name taken from data must stay a plain name inside its folder.
bool IsPlainFileName(const std::string& name);

}  // namespace layout
