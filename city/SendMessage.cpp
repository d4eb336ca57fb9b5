/*
 * Fills a message box with a picture and a localized text, then shows it by enabling its canvas.
 * Start finds the box, hides it and caches its text and picture, so it has to run before the first
 * message. The openers all end in Open and differ only in the suffix they append and in whether
 * map dragging stops.
 */
#include "city/SendMessage.h"

#include "core/MapDragging.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(SendMessage);

namespace {
void ShowCanvas(engine::GameObject* go, bool on) {
    if (auto* canvas = go ? go->GetComponent<engine::Canvas>() : nullptr) canvas->enabled = on;
}
}  // namespace

void SendMessage::Start() {
    loc_.ReadLangfile();
    CanvasMessage = engine::GameObject::Find(kObject);
    ShowCanvas(CanvasMessage, false);
    engine::Transform* text = transform()->Find("Panel/Panel/Image/Text");
    engine::Transform* picture = transform()->Find("Panel/Panel");
    tx = text ? text->gameObject->GetComponent<engine::Text>() : nullptr;
    img = picture ? picture->gameObject->GetComponent<engine::Image>() : nullptr;
    if (!tx || !img) engine::Log::Warning("SendMessage on " + gameObject->name + ": no text or picture to show");
}

void SendMessage::Open(const std::string& img_name, const std::string& s, const std::string& suffix,
                       bool stopDragging) {
    // s is a key of the message texts, not the wording that appears.
    const std::string& found = loc_.Lookup(TextTables::Message, s);
    if (img) img->SetSprite(kPictureFolder + img_name);
    if (tx) tx->SetText(found + suffix);
    // Nothing in this class turns dragging back on or hides the box again.
    if (stopDragging) MapDragging::Set(false);
    ShowCanvas(CanvasMessage, true);
}

void SendMessage::OpenMessage(const std::string& img_name, const std::string& s) { Open(img_name, s, "", true); }
void SendMessage::OpenMessage1(const std::string& img_name, const std::string& s) { Open(img_name, s, "", true); }
void SendMessage::OpenMessageBattle(const std::string& img_name, const std::string& s) {
    Open(img_name, s, "", false);
}
// A text "Level " with i_city_level 3 shows "Level 3"; any space between them has to come from the
// text itself.
void SendMessage::OpenMessageCityLevel(const std::string& img_name, const std::string& s, int32_t i_city_level) {
    Open(img_name, s, std::to_string(i_city_level), true);
}
