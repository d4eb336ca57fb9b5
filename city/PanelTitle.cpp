#include "city/PanelTitle.h"

#include "engine/ui/Text.h"

REGISTER_COMPONENT(PanelTitle);

void PanelTitle::Deserialize(const engine::Settings& s) { s.Read("key", key); }

void PanelTitle::Start() {
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Warning("PanelTitle on " + gameObject->name + ": no text to show \"" + key + "\" in");
        return;
    }
    loc.ReadLangfile();
    text->SetText(loc.Lookup(TextTables::UI, key));
}
