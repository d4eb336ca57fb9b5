#include "city/PanelTitle.h"

#include <algorithm>

#include "engine/ui/Text.h"

REGISTER_COMPONENT(PanelTitle);

void PanelTitle::Deserialize(const engine::Settings& s) { s.Read("key", key); }

void PanelTitle::Start() {
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Warning("PanelTitle on " + gameObject->name + ": no text to show \"" + key + "\" in");
        return;
    }
    text->bestFit = true;
    text->minSize = std::min(text->fontSize, kSmallestSize);
    loc.ReadLangfile();
    // Before the first start has chosen a language there is no table to read;
    // the map reloads once it has one.
    if (loc.langfile().empty()) return;
    text->SetText(loc.Lookup(TextTables::UI, key));
}
