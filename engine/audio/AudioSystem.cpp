#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

void ReleaseAllAudioChunks();  // AudioClip.cpp
void ReleaseAudioChunksExcept(const std::set<Mix_Chunk*>& keep, const Mix_Music* playing);  // AudioClip.cpp

namespace {

// The mixer marks a paused channel with the tick count of the pause and reads a
// mark of 0 as "playing", so a pause within the first millisecond of SDL's tick
// counter (just after the sound device opens, or when the 32-bit count wraps)
// would be dropped. Pause again once the counter has moved on.
void PauseChannel(int channel) {
    Mix_Pause(channel);
    for (int tries = 0; tries < 5 && Mix_Playing(channel) && !Mix_Paused(channel); ++tries) {
        SDL_Delay(1);
        Mix_Pause(channel);
    }
}

// The mixer's one music stream stands in the voices' channel numbers as one
// channel past the others.
constexpr int kMusic = AudioSystem::kChannels;
bool ChannelPlaying(int c) { return c == kMusic ? Mix_PlayingMusic() != 0 : Mix_Playing(c) != 0; }
bool Paused(int c) { return c == kMusic ? Mix_PausedMusic() != 0 : Mix_Paused(c) != 0; }
void Pause(int c) { c == kMusic ? Mix_PauseMusic() : PauseChannel(c); }
void Resume(int c) { c == kMusic ? Mix_ResumeMusic() : Mix_Resume(c); }
void SetVolume(int c, int volume) { c == kMusic ? void(Mix_VolumeMusic(volume)) : void(Mix_Volume(c, volume)); }
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
    oneShots_ = 0;
    AudioListener::pause = false;
    AudioListener::volume = 1.0f;
    if (runtime.headless()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no sound device (") + SDL_GetError() + "); sounds play silently");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("no sound device (") + Mix_GetError() + "); sounds play silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    deviceOpen_ = true;
}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : AudioSource::All()) {
        s->main_.channel = -1;
        for (auto& v : s->oneShots_) v.channel = -1;
    }
    carried_.clear();
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        ReleaseAllAudioChunks();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::Halt(int channel) {
    if (channel < 0) return;
    AudioSystem* system = Runtime::CurrentService<AudioSystem>();
    if (!system || !system->deviceOpen_) return;
    if (channel == kMusic) {
        Mix_HaltMusic();
        system->music_ = nullptr;
    } else {
        Mix_HaltChannel(channel);
    }
}

void AudioSystem::SceneUnloading(Scene& scene) {
    sceneChanged_ = true;
    for (AudioSource* s : AudioSource::All()) {
        if (s->destroyed() || !s->gameObject || s->gameObject->scene() != &scene) continue;
        if (!s->carryAcrossLoads || !s->loop || !s->isPlaying() || !s->main_.clip) continue;
        Carried c;
        c.volume = s->EffectiveVolume();
        c.audible = s->Audible();
        c.voice = std::exchange(s->main_, AudioSource::Voice{});  // its channel goes on
        c.frame = runtime_.frame();
        carried_.push_back(std::move(c));
    }
}

bool AudioSystem::TakeCarried(const std::shared_ptr<AudioClip>& clip, AudioSource::Voice& into) {
    AudioSystem* system = Runtime::CurrentService<AudioSystem>();
    if (!system || !clip) return false;
    auto& carried = system->carried_;
    for (auto it = carried.begin(); it != carried.end(); ++it) {
        if (it->voice.clip != clip) continue;
        into = std::move(it->voice);
        carried.erase(it);
        return true;
    }
    return false;
}

int AudioSystem::CarriedCount() {
    AudioSystem* system = Runtime::CurrentService<AudioSystem>();
    return system ? static_cast<int>(system->carried_.size()) : 0;
}

void AudioSystem::ReleaseCarried() {
    // The new scene has had its first frame to take them (its sources start in
    // their first frame at the latest), unless it is itself about to go.
    if (carried_.empty() || !runtime_.pendingLoad().empty()) return;
    const long now = runtime_.frame();
    for (auto it = carried_.begin(); it != carried_.end();) {
        if (it->frame >= now) {
            ++it;
            continue;
        }
        Halt(it->voice.channel);
        it = carried_.erase(it);
    }
}

void AudioSystem::AfterUpdate() {
    // Before the sources sync, so a new track finds the old one's place free.
    ReleaseCarried();
    Advance(Time::unscaledDeltaTime);
    SyncDevice();
    if (sceneChanged_) {
        sceneChanged_ = false;
        ReleaseIdleChunks();
    }
}

void AudioSystem::ReleaseIdleChunks() {
    if (!deviceOpen_) return;
    std::set<Mix_Chunk*> playing;
    for (int c = 0; c < kChannels; ++c)
        if (Mix_Playing(c))
            if (Mix_Chunk* chunk = Mix_GetChunk(c)) playing.insert(chunk);
    ReleaseAudioChunksExcept(playing, Mix_PlayingMusic() ? music_ : nullptr);
}

void AudioSystem::Advance(float dt) {
    for (Carried& c : carried_) {
        const float length = c.voice.clip->length();
        if (AudioListener::pause || length <= 0.0f) continue;
        c.voice.time = std::fmod(c.voice.time + dt, length);
    }
    // Copy: a source's Play() or Stop() must not disturb the walk.
    std::vector<AudioSource*> sources = AudioSource::All();
    for (AudioSource* s : sources) {
        if (s->destroyed() || !s->gameObject) continue;
        const bool on = s->isActiveAndEnabled();
        if (s->wasOn_ && !on) s->Stop();
        else if (!s->wasOn_ && on && s->playOnAwake) s->Play();
        s->wasOn_ = on;

        auto& main = s->main_;
        if (main.active && main.clip != s->clip) {
            Halt(main.channel);
            main = AudioSource::Voice{};
            s->paused_ = false;
        }
        auto step = [&](AudioSource::Voice& v, bool looping, bool held) {
            if (!v.active) return;
            if (v.fresh || held || AudioListener::pause) {
                v.fresh = false;
                return;
            }
            v.time += dt;
            const float length = v.clip ? v.clip->length() : 0.0f;
            if (v.time < length) return;
            if (looping && length > 0.0f) {
                v.time = std::fmod(v.time, length);
            } else {
                Halt(v.channel);
                v.channel = -1;
                v.active = false;
                v.time = 0.0f;
            }
        };
        step(main, s->loop, s->paused_);
        for (auto& v : s->oneShots_) step(v, false, false);
        auto& shots = s->oneShots_;
        shots.erase(std::remove_if(shots.begin(), shots.end(), [](const auto& v) { return !v.active; }), shots.end());
        if (!main.active) s->paused_ = false;
    }
}

void AudioSystem::SyncDevice() {
    if (!deviceOpen_) return;
    const auto& sources = AudioSource::All();
    // Channels that ended on their own are free again; forget them before any
    // new channel is handed out, so no two voices think they own one.
    for (AudioSource* s : sources) {
        auto forget = [](AudioSource::Voice& v) {
            if (v.channel >= 0 && !ChannelPlaying(v.channel)) v.channel = -1;
        };
        forget(s->main_);
        for (auto& v : s->oneShots_) forget(v);
    }
    for (AudioSource* s : sources) {
        if (s->destroyed()) continue;
        auto sync = [&](AudioSource::Voice& v, bool isMain) {
            if (!v.active) return;
            if (v.channel < 0) {
                // A one-shot or an unlooped clip that ended early on the device stays quiet.
                const bool start = v.time == 0.0f || (isMain && s->loop);
                if (!start || !v.clip) return;
                if (v.clip->streams()) {
                    // Music and long clips play from their file on the mixer's
                    // one stream: never decoded whole, nothing to wait for.
                    if (Mix_PlayingMusic()) {
                        if (!reportedStreamBusy_)
                            Log::Warning("sound \"" + v.clip->path() + "\" waits: another long sound has the stream");
                        reportedStreamBusy_ = true;
                        return;
                    }
                    Mix_Music* music = v.clip->music();
                    if (!music) return;
                    if (Mix_PlayMusic(music, isMain && s->loop ? -1 : 1) != 0) return;
                    music_ = music;
                    v.channel = kMusic;
                    v.channelPaused = false;
                } else {
                    Mix_Chunk* chunk = v.clip->chunk();
                    if (!chunk) return;
                    v.channel = Mix_PlayChannel(-1, chunk, isMain && s->loop ? -1 : 0);
                    v.channelPaused = false;
                }
                if (v.channel < 0) {
                    if (!reportedNoChannel_) Log::Warning(std::string("no free sound channel: ") + Mix_GetError());
                    reportedNoChannel_ = true;
                    return;
                }
            }
            const float vol = s->EffectiveVolume(isMain ? 1.0f : v.scale);
            SetVolume(v.channel, static_cast<int>(std::lround(std::clamp(vol, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
            const bool hold = AudioListener::pause || (isMain && s->paused_);
            if (hold != v.channelPaused) {
                if (hold) Pause(v.channel);
                else Resume(v.channel);
                // What the mixer really did: a hold that did not take is tried again next frame.
                v.channelPaused = hold && Paused(v.channel);
            }
        };
        sync(s->main_, true);
        for (auto& v : s->oneShots_) sync(v, false);
    }
}

std::vector<AudioSystem::Sound> AudioSystem::Playing() {
    std::vector<Sound> out;
    for (AudioSource* s : AudioSource::All()) {
        if (s->destroyed() || !s->gameObject || !s->Audible()) continue;
        auto add = [&](const AudioSource::Voice& v, bool oneShot) {
            Sound snd;
            snd.clip = v.clip->name();
            snd.path = v.clip->path();
            snd.object = s->gameObject->Path();
            snd.volume = s->EffectiveVolume(oneShot ? v.scale : 1.0f);
            snd.time = v.time;
            snd.loop = !oneShot && s->loop;
            snd.oneShot = oneShot;
            out.push_back(std::move(snd));
        };
        if (s->isPlaying()) add(s->main_, false);
        for (auto& v : s->oneShots_)
            if (v.active) add(v, true);
    }
    if (AudioSystem* system = Runtime::CurrentService<AudioSystem>())
        for (const Carried& c : system->carried_) {
            if (!c.audible) continue;
            Sound snd;
            snd.clip = c.voice.clip->name();
            snd.path = c.voice.clip->path();
            snd.volume = c.volume;
            snd.time = c.voice.time;
            snd.loop = true;
            out.push_back(std::move(snd));
        }
    return out;
}

REGISTER_SERVICE(AudioSystem, ServiceRank::Audio);

}  // namespace engine
