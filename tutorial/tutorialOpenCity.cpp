#include "tutorial/tutorialOpenCity.h"

REGISTER_COMPONENT(tutorialOpenCity);

void tutorialOpenCity::Awake() {
    currentScene = engine::SceneManager::ActiveSceneName();
    s_langfile = engine::PersistentStore::GetString("langfile");
}

void tutorialOpenCity::Start() {
    if (currentScene != "1_StrategicMap" || !s_langfile.empty()) return;
    // Decided after every Start of this frame has run (the language is chosen
    // in one of them): a reload that would find no language either would only
    // repeat itself frame after frame.
    Invoke(
        [this] {
            if (engine::PersistentStore::GetString("langfile").empty()) {
                engine::Log::Error("no language file could be chosen; the map is not reloaded");
                return;
            }
            engine::SceneManager::LoadScene(currentScene);
        },
        0.0f);
}
