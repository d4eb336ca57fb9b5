#pragma once
// Steps shared by the region and city layouts and by their capture tools: the
// layout record is the same in both files.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/xml/ElementScan.h"
#include "engine/xml/XmlDocument.h"

namespace layout {

// The attribute texts of the layout element being read, then their values.
// Region and city readers both carry these fields.
struct RecordFields {
    std::string s_id, s_name, s_prefab, s_ico, s_posX, s_posY, s_posZ, s_rotX, s_scaleX, s_scaleY, s_scaleZ,
        s_flipX, s_flipY, s_orderInLayer;
    float vposX = 0, vposY = 0, vposZ = 0, vrotX = 0, vscaleX = 1, vscaleY = 1, vscaleZ = 1;
    bool vflipX = false, vflipY = false;
    int vorderInLayer = 0;

    // Reads the element at the scan's position; strict numbers throw DataError.
    // Everything is converted before anything is created, so a bad record
    // leaves no half-placed object. "ico" is read for city icons only.
    void ReadRecord(const engine::ElementScan& reader, const std::string& element, bool withIco);
};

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

// A layout capture tool: the list that names each scene's layout file, the
// folder of those files and the tagged objects recorded, in file order.
struct CaptureKind {
    const char* tag;
    const char* element;
};
struct CaptureTool {
    const char* name;    // the component, for its log lines
    const char* list;    // e.g. "XML_Store/XML_region/regionlist"
    const char* entry;   // the list's element: "region", "city"
    const char* folder;  // e.g. "XML_region", under the data folder's "/Resources/XML_Store/"
    std::vector<CaptureKind> kinds;
    const char* icoElement;  // the element whose records carry "ico"; nullptr for none
};
// The tool component's fields the capture fills: the last list entry read
// (id, name, scene), the name and file of the running scene's entry, and the
// number of objects written.
struct CaptureFields {
    std::optional<engine::ElementScan>& reader;
    std::string &s_id, &s_name, &s_scene, &s_matched, &s_file;
    int& rangeObj;
};

// Where the tool writes the layout file `xmlfile`.
std::string CaptureFile(const CaptureTool& tool, const std::string& xmlfile);

// Finds the running scene's file in the tool's list and writes every object of
// the tool's tags into it, numbered from 1. Without a file for the scene it
// writes nothing and logs an error.
void Capture(const CaptureTool& tool, const CaptureFields& f);

}  // namespace layout
