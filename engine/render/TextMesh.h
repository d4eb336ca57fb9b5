#pragma once
// World-space text: glyph quads in the object's local x-y plane (seen from
// -z, like sprites), drawn by the object's MeshRenderer (added when missing)
// with the font's glyph atlas; the renderer's material colour tints it.
// One em is fontSize x characterSize / 10 world units.
//
// Scene settings: "text", "fontSize" (0 = 13), "characterSize", "anchor"
// ("UpperLeft" ... "LowerRight"), "alignment" ("Left" | "Center" | "Right"),
// "color", "lineSpacing", "fontStyle", "font" (content path), "offsetZ",
// "tabSize", "richText". Dump: adds "text".
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLayout.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
public:
    std::string text;
    int fontSize = 0;
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    float offsetZ = 0.0f;
    bool richText = true;
    FontStyle fontStyle = FontStyle::Normal;
    std::shared_ptr<Font> font;  // nullptr = the default face

    void Awake() override;
    void Deserialize(const Settings& s) override;
    void DumpExtra(nlohmann::json& j) const override;

    // The glyph quads in local units (4 vertices a glyph), rebuilt after any change.
    const TextLayoutResult& Glyphs();
    // World-space box of the glyphs (lays them out when needed).
    Bounds bounds() const;

private:
    struct Built {
        std::string text;
        int fontSize = -1;
        float characterSize = 0, lineSpacing = 0, offsetZ = 0;
        TextAnchor anchor = TextAnchor::UpperLeft;
        TextAlignment alignment = TextAlignment::Left;
        Color color;
        FontStyle fontStyle = FontStyle::Normal;
        const Font* font = nullptr;
        unsigned generation = 0;
        bool valid = false;
        bool operator==(const Built&) const = default;
    };
    Built Key() const;
    Built built_;
    TextLayoutResult glyphs_;
    Bounds localBounds_;
};

}  // namespace engine
