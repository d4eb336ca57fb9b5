#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

namespace engine {

std::vector<AudioListener*>& AudioListener::All() {
    static std::vector<AudioListener*> all;
    return all;
}

AudioListener::AudioListener() { All().push_back(this); }

AudioListener::~AudioListener() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool AudioListener::AnyActive() {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return false;
    Scene* scene = &rt->scene();
    for (AudioListener* l : All())
        if (!l->destroyed() && l->gameObject && l->gameObject->scene() == scene && l->isActiveAndEnabled())
            return true;
    return false;
}

REGISTER_COMPONENT(AudioListener);

}  // namespace engine
