/*
 * Puts the translated name of Memphis on its map label, once, when the component starts. It acts
 * only if the hierarchy it belongs to has a "goMemphis" object.
 */
#include "core/LocaleGUICities.h"

#include "core/TranslateCities.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(LocaleGUICities);

void LocaleGUICities::Start() {
    engine::Transform* root = transform()->root();
    bool hasMemphis = false;
    // Only direct children of the root are checked; a "goMemphis" nested deeper does not count.
    for (engine::Transform* child : root->children())
        if (child->gameObject->name == "goMemphis") hasMemphis = true;
    if (!hasMemphis) return;

    sMemphis = TranslateCities::Instance().getString("Memphis");
    // The label is searched for by name in the scene, not just under this root.
    engine::GameObject* label = engine::GameObject::Find("txtMemphis");
    // The label is a world text on the map; a UI text serves as well.
    if (auto* mesh = label ? label->GetComponent<engine::TextMesh>() : nullptr) {
        mesh->text = sMemphis;
        mesh->fontSize = 12;
        mesh->fontStyle = engine::FontStyle::Italic;
    } else if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) {
        text->SetText(sMemphis);
        text->fontSize = 12;
        text->fontStyle = engine::FontStyle::Italic;
    } else {
        // Reached both when the object is absent and when it carries neither kind of text.
        engine::Log::Warning("LocaleGUICities: no text label \"txtMemphis\" in the scene");
    }
}
