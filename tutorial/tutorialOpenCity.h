#pragma once
#include <string>

#include "engine/Engine.h"

// The guided first steps. For now only the start-up part: a store that had
// no language file when the map was created reloads the map once, after the
// language has been chosen, so every component reads the new language.
class tutorialOpenCity : public engine::Component {
public:
    std::string s_langfile;    // "langfile" when the component was created
    std::string currentScene;

    void Awake() override;
    void Start() override;
};
