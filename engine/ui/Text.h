#pragma once
// A UI text drawn from the font's glyph atlas inside its rectangle.
// raycastTarget defaults to false (texts do not catch touches unless asked).
//
// Scene settings: "text", "font" (content path, default the DejaVu face),
// "fontSize" int (default 14, canvas units), "fontStyle" "Normal" | "Bold" |
// "Italic" | "BoldAndItalic", "color", "alignment" ("UpperLeft" ... "LowerRight"),
// "wrap" bool (default true), "lineSpacing" float (default 1), "raycastTarget",
// "bestFit" bool (default false: when the text does not fit its rectangle at
// "fontSize" it is drawn at the largest size down to "minSize", default 10,
// at which it does), "minSize" int.
// Dump: adds "text".
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    std::shared_ptr<Font> font;  // nullptr = Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10;

    void Deserialize(const Settings& s) override;
    void DumpExtra(nlohmann::json& j) const override;

    void SetText(const std::string& value);
    // Unwrapped size of the current text in canvas units.
    Vector2 preferredSize() const;
    float preferredWidth() const { return preferredSize().x; }
    float preferredHeight() const { return preferredSize().y; }
    // The size the text is drawn at: fontSize, or with bestFit the largest
    // size from fontSize down to minSize at which it fits its rectangle.
    int drawnFontSize() const;

    std::shared_ptr<Texture> mainTexture() const override;
    bool alphaTexture() const override { return true; }

protected:
    void PopulateMesh(std::vector<UIVertex>& out, float pixelsPerUnit) override;
    bool NeedsRebuild() const override;

private:
    struct Built {
        std::string text;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1;
        bool bestFit = false;
        Vector2 rectSize{0, 0};  // only a best fit depends on it
        Font* font = nullptr;
        unsigned generation = 0;
    } built_;
};

}  // namespace engine
