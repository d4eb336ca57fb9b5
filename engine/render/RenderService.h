#pragma once
// Draws the frame with OpenGL 3.3 when a window exists: every enabled camera
// by depth (clear, sky, opaque meshes, then sprites, text meshes, particles
// and transparent meshes in sorting order), then the UI draw list on top.
// A headless runtime gets this service too; it then makes no GL call at all.
#include <memory>

#include "engine/scene/Runtime.h"

namespace engine {

class Texture;

class RenderService : public Service {
public:
    explicit RenderService(Runtime& runtime);
    ~RenderService() override;
    const char* Name() const override { return "RenderService"; }
    void Render() override;

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int meshes = 0;  // mesh renderers and model parts
        int models = 0;
        int sprites = 0;
        int texts = 0;
        int particles = 0;
        int uiBatches = 0;
    };
    // What the last frame drew.
    const Stats& stats() const { return stats_; }

    // The GL texture name of a picture, uploading it when needed (for other
    // drawing code, e.g. GUI images); 0 when there is no GL context.
    static unsigned TextureHandle(const Texture& texture);

private:
    struct Gl;
    Runtime& runtime_;
    std::unique_ptr<Gl> gl_;
    Stats stats_;
};

}  // namespace engine
