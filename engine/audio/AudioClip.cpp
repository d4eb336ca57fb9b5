#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <optional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/DeferredContent.h"

namespace engine {
namespace {

struct CacheSlot {
    std::map<std::string, std::shared_ptr<AudioClip>> entries;
};
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() { return Context::Get().State<CacheSlot>().entries; }

// Built by shifts, so the result does not depend on the host's byte order or on alignment. The top
// byte is cast first because 128 or more shifted by 24 would not fit an int. Callers check that
// the bytes are there.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

using Bytes = std::vector<unsigned char>;

Bytes AsBytes(const std::optional<std::string>& s) { return s ? Bytes(s->begin(), s->end()) : Bytes(); }

struct Header {
    float length = 0;
    int frequency = 0, channels = 0;
};

// `b` is the head of the file (kHeadBytes at most); fileSize its whole size.
bool ParseWav(const Bytes& b, uint64_t fileSize, Header& h, std::string& why) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    uint16_t format = 0, blockAlign = 0;
    uint32_t byteRate = 0, factSamples = 0, dataSize = 0;
    bool haveFmt = false, haveData = false, haveFact = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const unsigned char* c = b.data() + pos;
        uint32_t size = U32(c + 4);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = U16(c + 8);
            h.channels = U16(c + 10);
            h.frequency = static_cast<int>(U32(c + 12));
            byteRate = U32(c + 16);
            blockAlign = U16(c + 20);
            haveFmt = true;
        } else if (std::memcmp(c, "fact", 4) == 0 && avail >= 4) {
            factSamples = U32(c + 8);
            haveFact = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            // A streamed file may claim more than it holds.
            dataSize = static_cast<uint32_t>(std::min<uint64_t>(size, fileSize - body));
            haveData = true;
        }
        pos = body + size + (size & 1);
        if (size > b.size()) break;
    }
    if (!haveFmt || !haveData || h.frequency <= 0 || h.channels <= 0) {
        why = "WAVE file without a usable format or data chunk in its first " + std::to_string(AudioClip::kHeadBytes >> 10) +
              " KiB";
        return false;
    }
    const bool plain = format == 1 || format == 3 || format == 0xFFFE;
    if (plain && blockAlign > 0) h.length = float(dataSize / blockAlign) / h.frequency;
    else if (haveFact) h.length = float(factSamples) / h.frequency;
    else if (byteRate > 0) h.length = float(dataSize) / byteRate;
    return true;
}

// `head` is the file's first kHeadBytes, `tail` its last kTailBytes (the same
// bytes for a small file).
bool ParseOgg(const Bytes& b, const Bytes& tail, Header& h, std::string& why) {
    // First page: the Vorbis identification packet gives channels and rate;
    // the last page's granule position is the total sample count.
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) {
        why = "not an Ogg file";
        return false;
    }
    size_t packet = 27 + b[26];
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
        why = "Ogg file without a Vorbis stream";
        return false;
    }
    h.channels = b[packet + 11];
    h.frequency = static_cast<int>(U32(b.data() + packet + 12));
    const uint32_t serial = U32(b.data() + 14);
    if (h.channels <= 0 || h.frequency <= 0) {
        why = "Vorbis stream without channels or rate";
        return false;
    }
    // The decoder reads the three header packets before anything else and
    // searches as far as it must for them: they must lie, page after page,
    // within the head.
    int packets = 0;
    for (size_t p = 0; packets < 3;) {
        if (p + 27 > b.size() || std::memcmp(b.data() + p, "OggS", 4) != 0 || U32(b.data() + p + 14) != serial ||
            p + 27 + b[p + 26] > b.size()) {
            why = "Vorbis headers do not open within its first " + std::to_string(AudioClip::kHeadBytes >> 10) + " KiB";
            return false;
        }
        const size_t segments = b[p + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) {
            const unsigned lace = b[p + 27 + i];
            body += lace;
            if (lace < 255) ++packets;
        }
        p += 27 + segments + body;
    }
    bool ended = false;
    for (size_t p = tail.size() >= 27 ? tail.size() - 27 : 0; p + 27 <= tail.size(); --p) {
        const unsigned char* c = tail.data() + p;
        if (std::memcmp(c, "OggS", 4) == 0 && U32(c + 14) == serial) {
            uint64_t granule = U32(c + 6) | (uint64_t(U32(c + 10)) << 32);
            if (granule != ~uint64_t(0)) h.length = float(double(granule) / h.frequency);
            ended = true;
            break;
        }
        if (p == 0) break;
    }
    if (!ended) {
        // The decoder would search the whole file backwards for its end.
        why = "no end page of its stream in its last " + std::to_string(AudioClip::kTailBytes >> 10) + " KiB";
        return false;
    }
    return true;
}

// Kept: cached clips die at a reset, and this must outlive them.
struct LiveClips {
    // Raw pointers, so the set keeps no clip alive; the destructor must take each one out.
    std::set<AudioClip*> clips;
};
std::set<AudioClip*>& Live() { return Context::Get().Kept<LiveClips>().clips; }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file, const std::string& path, std::string* why) {
    // Only the head (and for Ogg the tail) is read: a clip's file may be long,
    // and one whose header does not open within the budget is refused.
    uint64_t size = 0;
    std::string readWhy;
    Bytes bytes = AsBytes(Resources::ReadPart(file, 0, kHeadBytes, &size, &readWhy));
    Header h;
    std::string reason;
    bool ok = false;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        Bytes tail = size <= bytes.size() ? bytes : AsBytes(Resources::ReadPart(file, size - std::min<uint64_t>(size, kTailBytes), kTailBytes, nullptr));
        ok = ParseOgg(bytes, tail, h, reason);
    } else {
        ok = ParseWav(bytes, size, h, reason);
    }
    if (!ok) {
        if (why) *why = bytes.empty() ? (readWhy.empty() ? "empty file" : readWhy) : reason;
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->file_ = file;
    size_t slash = path.find_last_of('/');
    clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    clip->length_ = h.length;
    clip->frequency_ = h.frequency;
    clip->channels_ = h.channels;
    clip->fileSize_ = size;
    Live().insert(clip.get());
    return clip;
}

AudioClip::~AudioClip() {
    ReleaseChunk();
    Live().erase(this);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    const std::string key = Resources::ContentRoot().string() + "|" + path;
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (Resources::IsSafePath(path)) {  // an unsafe path has been logged by the check
        auto file = Resources::Find(path, ".ogg");
        if (!file) file = Resources::Find(path, ".wav");
        const auto deferred = file ? std::nullopt : DeferredContent::Find(path + ".ogg");
        if (deferred) {
            // Known from the page's list; the file is fetched when it first plays.
            clip.reset(new AudioClip());
            clip->path_ = path;
            clip->file_ = (Resources::ContentRoot() / (path + ".ogg")).string();
            size_t slash = path.find_last_of('/');
            clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
            clip->length_ = deferred->seconds;
            clip->frequency_ = deferred->rate;
            clip->channels_ = deferred->channels;
            clip->fileSize_ = deferred->size;
            clip->deferred_ = path + ".ogg";
            Live().insert(clip.get());
        } else if (!file) {
            Log::Warning("sound \"" + path + "\" not found (.ogg or .wav)");
        } else {
            std::string why;
            clip = FromFile(file->string(), path, &why);
            if (!clip) Log::Warning("sound \"" + path + "\" cannot be read: " + why);
        }
    }
    cache[key] = clip;
    return clip;
}

// Clips still held elsewhere live on; a later Load of the same path makes a second object.
void AudioClip::ClearCache() { Cache().clear(); }

bool AudioClip::streams() const { return length_ > kStreamSeconds || fileSize_ > kStreamBytes; }

Mix_Chunk* AudioClip::chunk() {
    if (chunk_ || chunkFailed_) return chunk_;
    if (streams()) {  // never decoded whole
        chunkFailed_ = true;
        return nullptr;
    }
    chunk_ = Mix_LoadWAV(file_.c_str());
    if (!chunk_) {
        chunkFailed_ = true;
        Log::Warning("sound \"" + path_ + "\" cannot be decoded: " + Mix_GetError());
    }
    return chunk_;
}

Mix_Music* AudioClip::music() {
    if (music_ || musicFailed_) return music_;
    if (!deferred_.empty()) {
        // Not here yet: asked for once, and tried again each frame until it is.
        std::error_code ec;
        if (!std::filesystem::exists(file_, ec)) {
            DeferredContent::Request(deferred_);
            return nullptr;
        }
        deferred_.clear();
    }
    music_ = Mix_LoadMUS(file_.c_str());
    if (!music_) {
        musicFailed_ = true;
        Log::Warning("sound \"" + path_ + "\" cannot be played: " + Mix_GetError());
    }
    return music_;
}

void AudioClip::ReleaseChunk() {
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    chunkFailed_ = false;
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFailed_ = false;
}

// Used by the audio system when the device closes.
void ReleaseAllAudioChunks() {
    for (AudioClip* c : Live()) c->ReleaseChunk();
}

// Used by the audio system after a scene change.
void ReleaseAudioChunksExcept(const std::set<Mix_Chunk*>& keep, const Mix_Music* playing) {
    for (AudioClip* c : Live()) {
        if (c->loadedMusic() && c->loadedMusic() == playing) continue;
        if ((c->loadedChunk() && !keep.count(c->loadedChunk())) || c->loadedMusic()) c->ReleaseChunk();
    }
}

}  // namespace engine
