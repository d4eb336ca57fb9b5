/*
 * Shows a timed notice over the current scene. NoConnection gets the notice from InScene, looks up
 * the text and hands it to Show, which turns the canvas on and sets f_left; Update counts that
 * down and turns the canvas off.
 */
#include "ads/VideoNotice.h"

#include "core/LocalizedTable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(VideoNotice);

using engine::GameObject;

namespace {
void SetCanvas(GameObject* go, bool on) {
    if (auto* canvas = go ? go->GetComponent<engine::Canvas>() : nullptr) canvas->enabled = on;
}
}  // namespace

VideoNotice* VideoNotice::InScene() {
    GameObject* go = GameObject::Find(kObject);
    if (!go) {
        go = engine::Instantiate(kTemplate);
        // The new object must bear this name: the next InScene finds it by kObject, and the path
        // in kText begins with it.
        if (go) go->name = kObject;
    }
    auto* notice = go ? go->GetComponent<VideoNotice>() : nullptr;
    if (!notice) engine::Log::Error(std::string("VideoNotice: no notice template \"") + kTemplate + "\"");
    return notice;
}

void VideoNotice::NoConnection() {
    VideoNotice* notice = InScene();
    if (!notice) return;
    LocalizedTable loc;
    loc.ReadLangfile();
    notice->Show(loc.Lookup(TextTables::UI, "NoConnection"));
}

void VideoNotice::Show(const std::string& text) {
    GameObject* go = GameObject::Find(kText);
    if (auto* t = go ? go->GetComponent<engine::Text>() : nullptr) t->SetText(text);
    else engine::Log::Error(std::string("VideoNotice: no text \"") + kText + "\"");
    // Showing again while the notice is up starts the full 3 seconds anew.
    f_left = kSeconds;
    SetCanvas(gameObject, true);
}

void VideoNotice::Update() {
    if (f_left <= 0.0f) return;
    f_left -= engine::Time::unscaledDeltaTime;
    if (f_left <= 0.0f) SetCanvas(gameObject, false);
}
