#pragma once
// A sound file of the content: "<path>.ogg" or else "<path>.wav" under the
// content root. Only the header is read at load, for the length; the samples
// are decoded by the mixer the first time the clip plays on a real device.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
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

    // The decoded samples for the open mixer device (nullptr when it fails).
    Mix_Chunk* chunk();
    // Frees the decoded samples (the device is closing, or no channel plays them).
    void ReleaseChunk();
    // The decoded samples if they are in memory, without decoding.
    Mix_Chunk* loadedChunk() const { return chunk_; }

private:
    AudioClip() = default;
    std::string name_, path_, file_;
    float length_ = 0.0f;
    int frequency_ = 0, channels_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
};

}  // namespace engine
