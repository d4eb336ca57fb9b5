#pragma once
// The ears of the scene, usually on the main camera. Without an enabled
// listener on an active object nothing is heard. `pause` and `volume` act on
// all audio at once: pausing stops every sound where it is, and resuming
// carries on from there.
//
// Scene settings: none besides "enabled".
#include <vector>

#include "engine/core/Context.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    static inline bool pause = false;
    static inline float volume = 1.0f;  // 0..1, applied to every source

    // True when an enabled listener sits on an active object of the running scene.
    static bool AnyActive();

private:
    static std::vector<AudioListener*>& All();
};

}  // namespace engine
