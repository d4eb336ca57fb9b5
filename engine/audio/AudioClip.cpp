/*
 * Finds a sound file, works out its length, rate and channels from the container's own fields, and
 * leaves decoding to the mixer until chunk() is called. Load is the cached way in; it resolves the
 * path and hands the file to FromFile, which picks the Ogg or WAV reader by the first bytes, not
 * by the extension. FromFile and the destructor keep a set of live clips, through which the two
 * free functions at the end drop decoded samples while the clips themselves stay valid.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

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

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<unsigned char> ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Header {
    float length = 0;
    int frequency = 0, channels = 0;
};

// Collects the fields from the chunks in whatever order they come and works out the length only
// after the walk.
bool ParseWav(const std::vector<unsigned char>& b, Header& h, std::string& why) {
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
        // c points at the chunk's 8-byte header, so the first field of the body is at c + 8.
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
            dataSize = static_cast<uint32_t>(std::min<size_t>(size, avail));  // a streamed file may claim more
            haveData = true;
        }
        // Chunks are padded to an even length and the pad byte is not counted in size: a body of 5
        // bytes moves pos on by 8 + 5 + 1 = 14.
        pos = body + size + (size & 1);
        // A size beyond the file ends the walk, also where a 32-bit size_t would make pos wrap
        // round.
        if (size > b.size()) break;
    }
    if (!haveFmt || !haveData || h.frequency <= 0 || h.channels <= 0) {
        why = "WAVE file without a usable format or data chunk";
        return false;
    }
    // For these formats blockAlign is the bytes of one sample across all channels: 176400 bytes /
    // 4 = 44100 samples, one second at 44100 Hz. Otherwise the fact chunk's count is used, then
    // the byte rate; with none of them the length stays 0.
    const bool plain = format == 1 || format == 3 || format == 0xFFFE;
    if (plain && blockAlign > 0) h.length = float(dataSize / blockAlign) / h.frequency;
    else if (haveFact) h.length = float(factSamples) / h.frequency;
    else if (byteRate > 0) h.length = float(dataSize) / byteRate;
    return true;
}

bool ParseOgg(const std::vector<unsigned char>& b, Header& h, std::string& why) {
    // First page: the Vorbis identification packet gives channels and rate;
    // the last page's granule position is the total sample count.
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) {
        why = "not an Ogg file";
        return false;
    }
    // The page header is 27 bytes plus a segment table whose size is in byte 26; with one segment
    // the packet starts at 28.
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
    // Starts at the last place where a whole 27-byte page header fits, so the reads stay inside
    // the buffer. Pages of other streams are passed over by serial, and a file with just its first
    // page keeps length 0.
    for (size_t p = b.size() - 27; p > 0; --p) {
        const unsigned char* c = b.data() + p;
        if (std::memcmp(c, "OggS", 4) != 0 || U32(c + 14) != serial) continue;
        uint64_t granule = U32(c + 6) | (uint64_t(U32(c + 10)) << 32);
        // All bits set means that no packet ends on this page, so it gives no count. Otherwise
        // 441000 at 44100 Hz gives 10 seconds.
        if (granule != ~uint64_t(0)) h.length = float(double(granule) / h.frequency);
        break;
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
    std::vector<unsigned char> bytes = ReadAll(file);
    Header h;
    std::string reason;
    bool ok = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0 ? ParseOgg(bytes, h, reason)
                                                                            : ParseWav(bytes, h, reason);
    if (!ok) {
        if (why) *why = bytes.empty() ? "empty or unreadable file" : reason;
        return nullptr;
    }
    // Made with new because make_shared cannot reach the private constructor.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->file_ = file;
    size_t slash = path.find_last_of('/');
    clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    clip->length_ = h.length;
    clip->frequency_ = h.frequency;
    clip->channels_ = h.channels;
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
    // A hit may be null: failures are cached too, so a missing sound is searched for and logged
    // once until the cache is cleared.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (Resources::IsSafePath(path)) {  // an unsafe path has been logged by the check
        auto file = Resources::Find(path, ".ogg");
        if (!file) file = Resources::Find(path, ".wav");
        if (!file) {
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

Mix_Chunk* AudioClip::chunk() {
    // A failed decode is remembered, so it is not tried and logged on every call. ReleaseChunk
    // clears the mark and allows a new try.
    if (chunk_ || chunkFailed_) return chunk_;
    chunk_ = Mix_LoadWAV(file_.c_str());
    if (!chunk_) {
        chunkFailed_ = true;
        Log::Warning("sound \"" + path_ + "\" cannot be decoded: " + Mix_GetError());
    }
    return chunk_;
}

void AudioClip::ReleaseChunk() {
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    chunkFailed_ = false;
}

// Used by the audio system when the device closes.
void ReleaseAllAudioChunks() {
    for (AudioClip* c : Live()) c->ReleaseChunk();
}

// Used by the audio system after a scene change.
void ReleaseAudioChunksExcept(const std::set<Mix_Chunk*>& keep) {
    // Clips without loaded samples are passed over, so their failure mark stays, unlike in the
    // full release above.
    for (AudioClip* c : Live())
        if (c->loadedChunk() && !keep.count(c->loadedChunk())) c->ReleaseChunk();
}

}  // namespace engine
