#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"

// The language picker's list on the strategic map: one item per entry of the
// language list, in file order, each captioned in its own language.
class LanguageAdapter : public engine::Component {
public:
    static constexpr const char* kContent = "CanvasLanguage/Panel/Panel/ScrollView/Content";
    static constexpr const char* kItemTemplate = "Canvas/CanvasLanguage/Prefab/ItemLang";

    engine::GameObject* cv = nullptr;  // the list's content
    engine::GameObject* GO = nullptr;  // the item just created
    std::string s_id, s_name, s_text;  // the entry just read
    std::string s_langfile;
    std::string currentScene;

    // Scene settings: "columns" (1: the content's own layout places the items), "rowHeight",
    // "spacing", "padding". With more columns the adapter sets the items out itself, filling each
    // column top to bottom (the first column on the right when the language in use reads from the
    // right), so ten languages stand in one view without scrolling.
    int columns = 1;
    float rowHeight = 60, spacing = 10, padding = 8;
    bool rightToLeft = false;  // the language in use reads from the right: the first column is on the right

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void LoadLanguage();
    // Places the list's items in `columns` columns of equal width and sizes the content to them.
    void ArrangeInColumns();

    // "07" -> 7; nothing when the text is not a decimal integer.
    static std::optional<int> ParseId(const std::string& text);
};
