/*
 * Writes one translated caption when the scene starts; the language file is read first because the
 * later lookup goes through the same table object.
 */
#include "settings/LocalizeUILanguage.h"

#include "engine/ui/Text.h"

REGISTER_COMPONENT(LocalizeUILanguage);

void LocalizeUILanguage::Start() {
    loc_.ReadLangfile();
    engine::GameObject* go = engine::GameObject::Find(kCaption);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        engine::Log::Error(std::string("LocalizeUILanguage: \"") + kCaption + "\" is missing");
        return;
    }
    text->SetText(LocalizeText("FindMission"));
}
