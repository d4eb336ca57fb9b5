#pragma once
// A sound file of the content: "<path>.ogg" or else "<path>.wav" under the
// content root. Only the header is read at load, for the length: the file's
// first kHeadBytes (and an Ogg file's last kTailBytes, for its end page); a
// clip whose header does not open within them is refused. A short clip is
// decoded by the mixer the first time it plays on a real device; music and
// other long clips are streamed (never decoded whole).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip {
public:
    static constexpr size_t kHeadBytes = 256 << 10;
    static constexpr size_t kTailBytes = 128 << 10;  // two of Ogg's largest pages
    // Longer (or larger) than this, a clip streams.
    static constexpr float kStreamSeconds = 20.0f;
    static constexpr uint64_t kStreamBytes = 512 << 10;

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }  // file name without extension
    const std::string& path() const { return path_; }  // resource path it was loaded by
    const std::string& file() const { return file_; }  // the file found
    float length() const { return length_; }           // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // Cached for the content root; nullptr and one log line per path when the
    // sound is missing, unreadable or the path is unsafe.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static void ClearCache();

    // Reads a WAV or Ogg Vorbis file's header; nullptr (and `why`) when it is not one.
    static std::shared_ptr<AudioClip> FromFile(const std::string& file, const std::string& path, std::string* why);

    // True for music and other long clips: played from the file as they sound.
    bool streams() const;
    // The decoded samples for the open mixer device (nullptr when it fails,
    // and always for a clip that streams).
    Mix_Chunk* chunk();
    // The stream of a clip that streams, opened at its first play; nullptr
    // while a deferred file is still on its way (asked for, tried again later).
    Mix_Music* music();
    Mix_Music* loadedMusic() const { return music_; }
    // Frees the decoded samples (the device is closing, or no channel plays them).
    void ReleaseChunk();
    // The decoded samples if they are in memory, without decoding.
    Mix_Chunk* loadedChunk() const { return chunk_; }

private:
    AudioClip() = default;
    std::string name_, path_, file_;
    float length_ = 0.0f;
    int frequency_ = 0, channels_ = 0;
    uint64_t fileSize_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
    Mix_Music* music_ = nullptr;
    bool musicFailed_ = false;
    // A file the page fetches when first played (DeferredContent): its path
    // under the content root until it has arrived.
    std::string deferred_;
};

}  // namespace engine
