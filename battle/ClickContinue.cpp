/*
 * Wires the three pause buttons to their handlers and gives each its picture. Every handler goes
 * through Resume, which undoes the whole paused state: stopped time, visible panel and silenced
 * audio.
 */
#include "battle/ClickContinue.h"

#include "core/Names.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(ClickContinue);

void ClickContinue::Awake() { currentScene = engine::SceneManager::ActiveSceneName(); }

// The object name serves both as the last part of the scene path and as the picture folder:
// "btnExit" takes its sprite from "XML_Store/XML_ui/btnExit/" plus the language file name.
engine::Button* ClickContinue::Wire(const char* name, engine::Image*& image, void (ClickContinue::*handler)()) {
    engine::GameObject* go = engine::GameObject::Find(std::string(kPanel) + "/pPause/" + name);
    if (!go) {
        engine::Log::Error("ClickContinue: no pause button \"" + std::string(name) + "\"");
        return nullptr;
    }
    image = go->GetComponent<engine::Image>();
    s_folder = go->name;
    // A missing picture leaves the image without a sprite; the button still works.
    if (image) image->SetSprite("XML_Store/XML_ui/" + s_folder + "/" + s_langfile);
    auto* button = go->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    return button;
}

void ClickContinue::Start() {
    // Must come before the Wire calls, which build the picture paths from it.
    s_langfile = engine::PersistentStore::GetString(keys::kLangfile);
    engine::GameObject* panel = engine::GameObject::Find(kPanel);
    canvasPause = panel ? panel->GetComponent<engine::Canvas>() : nullptr;
    btnContinue = Wire("btnContinue", sprContinue, &ClickContinue::Continue);
    btnRestart = Wire("btnRestart", sprRestart, &ClickContinue::Restart);
    btnExit = Wire("btnExit", sprExit, &ClickContinue::Exit);
}

void ClickContinue::Resume() {
    engine::Time::timeScale = 1.0f;
    if (canvasPause) canvasPause->enabled = false;
    engine::AudioListener::pause = false;
}

void ClickContinue::Continue() { Resume(); }

void ClickContinue::Restart() {
    // Time scale and audio pause are global, so the reloaded battle would otherwise begin paused.
    Resume();
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void ClickContinue::Exit() {
    engine::SceneManager::LoadScene(scenes::kCity);
    Resume();
}
