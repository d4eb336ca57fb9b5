#pragma once
#include <string>

#include "engine/Engine.h"

// Mirrors the player's score and level into the level file: read from the
// packaged "XML_Store/XML_player/player", written to its copy in the user data
// folder. Runs when it starts and in every frame with a pending battle score.
class ManageLevels : public engine::Component {
public:
    int i_score = 0;    // last computed score
    int i_level = 0;    // its level
    int add_score = 0;  // pending score as last read

    static constexpr const char* kLevelFile = "XML_Store/XML_player/player";

    void Start() override;
    void Update() override;

    // The writable copy of the level file.
    static std::string WritablePath();
    void SaveLevel();

private:
    // With the city overlay in the scene, the overlay credits the pending score
    // to the player; this only mirrors it once and leaves the key to the overlay.
    bool b_mirrored = false;
};
