#pragma once
#include <string>

#include "engine/Engine.h"

namespace engine {
class Text;
}

// A short notice over the scene when a video cannot be played ("No
// connection"): a plate near the top of the screen that takes no touches and
// goes by itself after a few seconds, so the map stays as the player left it.
// Made from its template the first time a scene needs it.
class VideoNotice : public engine::Component {
public:
    static constexpr const char* kObject = "VideoNotice";
    static constexpr const char* kTemplate = "Ads/VideoNotice";
    static constexpr const char* kText = "VideoNotice/Plate/Text";
    static constexpr float kSeconds = 3.0f;  // on screen, in real time (a paused battle too)

    float f_left = 0.0f;

    void Update() override;
    void Show(const std::string& text);

    // The notice of the scene, made when it has none yet; nullptr with a log line when it cannot be.
    static VideoNotice* InScene();
    // Shows the player's language's "NoConnection" text.
    static void NoConnection();
};
