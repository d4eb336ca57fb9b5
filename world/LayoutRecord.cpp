/*
 * Reads layout elements into field values and scene objects, and writes tagged scene objects back
 * as layout elements. On the way in, ReadRecord converts one element, Create builds its template
 * and ApplyPicture sets flips and drawing order. On the way out, Capture looks up the running
 * scene's file name, OpenCapture supplies an empty root, and AppendRecord adds one element per
 * object before a single save.
 */
#include "world/LayoutRecord.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/FloatChars.h"

namespace layout {

void RecordFields::ReadRecord(const engine::ElementScan& reader, const std::string& element, bool withIco) {
    // A missing attribute becomes empty text here; the conversions further down decide whether
    // that is an error.
    auto text = [&](const char* attr) { return reader.Attr(attr).value_or(""); };
    s_id = text("id");
    s_name = text("name");
    s_prefab = text("prefab");
    // Cleared when not wanted, so the icon of an earlier record does not linger in the reused
    // fields.
    s_ico = withIco ? text("ico") : "";
    s_posX = text("PosX");
    s_posY = text("PosY");
    s_posZ = text("PosZ");
    s_rotX = text("RotX");
    s_scaleX = text("ScaleX");
    s_scaleY = text("ScaleY");
    s_scaleZ = text("ScaleZ");
    s_flipX = text("flipX");
    s_flipY = text("flipY");
    s_orderInLayer = text("orderInLayer");

    vposX = reader.Float("PosX");
    vposY = reader.Float("PosY");
    vposZ = reader.Float("PosZ");
    // A "map" element needs a strict RotX, and its scale is not converted: vscaleX, vscaleY and
    // vscaleZ then keep their former values and do not describe the map.
    const bool isMap = element == "map";
    vrotX = isMap ? reader.Float("RotX") : reader.LenientFloat("RotX");
    if (!isMap) {
        vscaleX = reader.Float("ScaleX");
        vscaleY = reader.Float("ScaleY");
        vscaleZ = reader.Float("ScaleZ");
    }
    vflipX = reader.LenientBool("flipX");
    vflipY = reader.LenientBool("flipY");
    vorderInLayer = reader.LenientInt("orderInLayer");
}

engine::GameObject* Create(const std::string& folder, const std::string& prefab, const std::string& source,
                           const std::string& element, const std::string& name) {
    // Joined without a separator, so the folder has to end in "/".
    const std::string path = folder + prefab;
    // Checked first so a bad record gives one error, not a loader line and then ours.
    if (prefab.empty() || !engine::Resources::Find(path, ".prefab.json"))
        throw engine::DataError(source + ": element \"" + element + "\" \"" + name + "\" names no template (\"" +
                                path + "\")");
    engine::GameObject* go = engine::Instantiate(path);
    if (!go) throw engine::DataError(source + ": template \"" + path + "\" could not be built");
    return go;
}

void ApplyPicture(engine::GameObject* go, bool flipX, bool flipY, int orderInLayer) {
    auto* sr = go->GetComponent<engine::SpriteRenderer>();
    if (!sr) return;
    sr->flipX = flipX;
    sr->flipY = flipY;
    sr->sortingOrder = orderInLayer;
}

std::string FormatFloat(float value) {
    // Negative zero compares equal to 0.0f, so this assignment drops its sign and leaves other
    // values alone.
    if (value == 0.0f) value = 0.0f;  // no "-0" in the files
    char buf[32];
    auto res = engine::FloatToChars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

namespace {
const char* Bool(bool b) { return b ? "True" : "False"; }
}

void AppendRecord(engine::XmlNode root, const std::string& element, int id, engine::GameObject* go, bool withIco) {
    engine::XmlNode e = root.AppendElement(element);
    // May be null: the record is still written, with both flips "False" and order 0.
    auto* sr = go->GetComponent<engine::SpriteRenderer>();
    e.SetAttr("id", std::to_string(id));
    e.SetAttr("name", go->name);
    // A running object does not know which template made it.
    e.SetAttr("prefab", "");
    if (withIco) {
        std::string ico = sr && sr->sprite ? sr->sprite->name : "";
        // Only the part after the last slash is kept: "a/b/c" becomes "c", and a name without a
        // slash stays whole.
        auto slash = ico.rfind('/');
        if (slash != std::string::npos) ico = ico.substr(slash + 1);
        e.SetAttr("ico", ico);
    }
    engine::Vector3 p = go->transform->position();
    e.SetAttr("PosX", FormatFloat(p.x));
    e.SetAttr("PosY", FormatFloat(p.y));
    e.SetAttr("PosZ", FormatFloat(p.z));
    float rotX = go->transform->eulerAngles().x;
    // fmod keeps the sign of its input, so negative angles need a full turn added: -30 becomes
    // 330, while 725 becomes 5.
    rotX = std::fmod(rotX, 360.0f);
    if (rotX < 0) rotX += 360.0f;
    e.SetAttr("RotX", FormatFloat(rotX));
    engine::Vector3 s = go->transform->localScale;
    e.SetAttr("ScaleX", FormatFloat(s.x));
    e.SetAttr("ScaleY", FormatFloat(s.y));
    e.SetAttr("ScaleZ", FormatFloat(s.z));
    e.SetAttr("flipX", Bool(sr && sr->flipX));
    e.SetAttr("flipY", Bool(sr && sr->flipY));
    e.SetAttr("orderInLayer", std::to_string(sr ? sr->sortingOrder : 0));
}

engine::XmlDocument OpenCapture(const std::string& file) {
    engine::XmlDocument doc;
    // With an error code, exists() returns false on failure instead of throwing, and a new
    // document is started.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) doc = engine::XmlDocument::LoadFile(file);
    engine::XmlNode root = doc.Root();
    if (!root) root = doc.SetRoot("system");
    // An existing root keeps its element name but loses its content, so repeated captures do not
    // pile up records.
    root.RemoveAllChildren();
    root.RemoveAllAttrs();
    return doc;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

std::string CaptureFile(const CaptureTool& tool, const std::string& xmlfile) {
    return engine::Platform::DataPath() + "/Resources/XML_Store/" + tool.folder + "/" + xmlfile + ".xml";
}

void Capture(const CaptureTool& tool, const CaptureFields& f) {
    const std::string active = engine::SceneManager::ActiveSceneName();
    // Emptied first, so a name found by an earlier capture cannot be used when no entry matches
    // this scene.
    f.s_file.clear();
    f.reader.emplace(tool.list);
    while (f.reader->Next()) {
        if (f.reader->Name() != tool.entry) continue;
        f.s_id = f.reader->Attr("id").value_or("");
        f.s_name = f.reader->Attr("name").value_or("");
        f.s_scene = f.reader->Attr("scene").value_or("");
        // The scan goes on after a match: if several entries name the scene, the last one decides
        // the file.
        if (f.s_scene == active) {
            f.s_matched = f.s_name;
            f.s_file = f.reader->Attr("xmlfile").value_or("");
        }
    }
    f.reader.reset();
    // Without an entry for this scene the file name would be empty.
    if (!IsPlainFileName(f.s_file)) {
        engine::Log::Error(std::string(tool.name) + ": no " + tool.entry + " file for scene \"" + active + "\" in the " +
                           tool.entry + " list");
        return;
    }
    const std::string file = CaptureFile(tool, f.s_file);
    // The old file is emptied in memory only; the one on disk stays as it was until Save.
    engine::XmlDocument doc = OpenCapture(file);
    engine::XmlNode root = doc.Root();
    f.rangeObj = 0;
    // Numbering runs on across the kinds: two objects of the first and three of the second get ids
    // 1 to 5.
    for (const CaptureKind& kind : tool.kinds) {
        // The null test has to come first, because a std::string cannot be compared with a null
        // pointer. Converting to std::string compares the text rather than the addresses.
        const bool withIco = tool.icoElement && std::string(kind.element) == tool.icoElement;
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(kind.tag))
            AppendRecord(root, kind.element, ++f.rangeObj, go, withIco);
    }
    doc.Save(file);
    engine::Log::Info(std::string(tool.name) + ": " + std::to_string(f.rangeObj) + " objects written to " + file);
}

}  // namespace layout
