#pragma once
#include <string>

#include "engine/scene/Scene.h"

namespace engine {

// The engine's scene loader (the game has its own battle SceneManager class).
class SceneManager {
public:
    // Requests a load; it happens after the current frame.
    static void LoadScene(const std::string& name);
    static Scene& GetActiveScene();
    static std::string ActiveSceneName();
};

}  // namespace engine
