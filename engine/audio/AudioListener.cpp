/*
 * Lists every listener object from constructor to destructor, and answers from that list whether
 * one of them can hear the running scene.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
struct Live {
    std::vector<AudioListener*> all;
};
}  // namespace

std::vector<AudioListener*>& AudioListener::All() { return Context::Get().State<Live>().all; }

AudioListener::AudioListener() { All().push_back(this); }

AudioListener::~AudioListener() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool AudioListener::AnyActive() {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return false;
    Scene* scene = &rt->scene();
    // Being listed is not enough: a listener may be marked destroyed, have no object or belong to
    // another scene, so each is checked.
    for (AudioListener* l : All())
        if (!l->destroyed() && l->gameObject && l->gameObject->scene() == scene && l->isActiveAndEnabled())
            return true;
    return false;
}

REGISTER_COMPONENT(AudioListener);

}  // namespace engine
