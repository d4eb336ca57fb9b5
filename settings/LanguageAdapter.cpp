/*
 * Fills the language picker on the map scene with one item for each usable entry of the language
 * list. LoadLanguage reads the entries, instantiates the template for each, marks the one matching
 * the stored language file and notes whether its text reads from the right. ArrangeInColumns then
 * uses that note to choose which side the first column is on, so it has to run after the whole
 * list is read.
 */
#include "settings/LanguageAdapter.h"

#include <charconv>

#include "core/Localization.h"
#include "core/Names.h"
#include "core/StoreKeys.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(LanguageAdapter);

using engine::GameObject;
using engine::Log;

namespace {
engine::Text* ChildText(GameObject* item, const std::string& path) {
    engine::Transform* t = item->transform->Find(path);
    auto* text = t ? t->gameObject->GetComponent<engine::Text>() : nullptr;
    if (!text) Log::Error("LanguageAdapter: the list item has no text \"" + path + "\"");
    return text;
}
}  // namespace

// Takes the text only if all of it is one number that fits an int: "12" gives 12, while "12a", "
// 12", "+12" and an empty string give nothing.
std::optional<int> LanguageAdapter::ParseId(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

void LanguageAdapter::Deserialize(const engine::Settings& s) {
    s.Read("columns", columns);
    s.Read("rowHeight", rowHeight);
    s.Read("spacing", spacing);
    s.Read("padding", padding);
    // ArrangeInColumns divides by this, so it must be at least 1.
    if (columns < 1) columns = 1;
}

void LanguageAdapter::Start() {
    currentScene = engine::SceneManager::ActiveSceneName();
    s_langfile = engine::PersistentStore::GetString(keys::kLangfile);
    if (currentScene == scenes::kMap) LoadLanguage();
}

void LanguageAdapter::LoadLanguage() {
    rightToLeft = false;
    cv = GameObject::Find(kContent);
    if (!cv) {
        Log::Error(std::string("LanguageAdapter: the list content \"") + kContent + "\" is missing");
        return;
    }
    engine::ElementScan reader(Localization::languageList);
    while (reader.Next()) {
        if (reader.IsEnd() || reader.Name() != "language") continue;
        s_id = reader.Attr("id").value_or("");
        s_name = reader.Attr("name").value_or("");
        s_text = reader.Attr("text").value_or("");
        std::optional<int> number = ParseId(s_id);
        if (!number) {
            // Such an entry could never be chosen: leave it out of the list.
            Log::Warning("LanguageAdapter: language \"" + s_name + "\" has no decimal id (\"" + s_id + "\")");
            continue;
        }
        GO = engine::Instantiate(kItemTemplate);
        if (!GO) return;  // the template is missing: logged by the loader
        // Named by the parsed number, so an id of "07" gives "ItemLang7" while t_id keeps "07".
        GO->name = "ItemLang" + std::to_string(*number);
        GO->transform->SetParent(cv->transform, false);
        if (engine::Text* id = ChildText(GO, "t_id")) {
            id->SetText(s_id);
            // The item carries its id in this text without drawing it.
            id->enabled = false;
        }
        if (engine::Text* caption = ChildText(GO, "btn/Text")) caption->SetText(s_text);
        // The language in use is framed and ticked.
        const bool inUse = !s_langfile.empty() && reader.Attr("namefile") == s_langfile;
        if (engine::Transform* mark = GO->transform->Find("img_select")) mark->gameObject->SetActive(inUse);
        // A player reading from the right looks to the right-hand column first.
        if (inUse) rightToLeft = engine::TextLayout::ReadsRightToLeft(engine::TextLayout::DecodeUtf8(s_text));
    }
    if (columns > 1) ArrangeInColumns();
    // Done after the arranging, which sets the content's height.
    if (auto* scroll = gameObject->GetComponent<engine::ScrollRect>()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void LanguageAdapter::ArrangeInColumns() {
    auto* content = cv->GetComponent<engine::RectTransform>();
    if (!content) return;
    const std::vector<engine::Transform*>& items = cv->transform->children();
    const int n = static_cast<int>(items.size());
    // Rounded up, and columns fill downwards: 7 items in 2 columns make 4 rows, so item 4 opens
    // the second column, or the left one when reading from the right. With no items the loop never
    // runs, so rows = 0 divides nothing.
    const int rows = (n + columns - 1) / columns;
    const float share = 1.0f / static_cast<float>(columns);
    for (int i = 0; i < n; ++i) {
        auto* rt = items[i]->gameObject->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        const int col = rightToLeft ? columns - 1 - i / rows : i / rows, row = i % rows;
        // Each column is a share of the content's width, the gaps split between its neighbours.
        rt->anchorMin = {share * static_cast<float>(col), 1.0f};
        rt->anchorMax = {share * static_cast<float>(col + 1), 1.0f};
        rt->pivot = {0.5f, 1.0f};
        // With padding 10 and spacing 6, the first of two columns gets left 10 and right 3: its
        // item is 13 narrower than the share and its centre moves by 3.5.
        const float left = col == 0 ? padding : spacing / 2, right = col == columns - 1 ? padding : spacing / 2;
        rt->sizeDelta = {-(left + right), rowHeight};
        rt->anchoredPosition = {(left - right) / 2, -(padding + static_cast<float>(row) * (rowHeight + spacing))};
    }
    // Four rows have three gaps between them; the check on rows keeps an empty list from counting
    // -1 gaps.
    content->SetSizeWithCurrentAnchors(1, 2 * padding + static_cast<float>(rows) * rowHeight +
                                              static_cast<float>(rows > 0 ? rows - 1 : 0) * spacing);
}
