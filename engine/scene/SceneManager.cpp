/*
 * Static access to the current Runtime's scene, with loads passed on to it as requests.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error("scene load requested without a running game: " + name);
        return;
    }
    rt->RequestLoad(name);
}

// Call only while a Runtime exists; ActiveSceneName also copes without one.
Scene& SceneManager::GetActiveScene() { return Runtime::Current()->scene(); }

std::string SceneManager::ActiveSceneName() {
    Runtime* rt = Runtime::Current();
    return rt && rt->HasScene() ? rt->scene().name() : std::string();
}

}  // namespace engine
