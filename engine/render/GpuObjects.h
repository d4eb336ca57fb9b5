#pragma once
// Bookkeeping for GPU objects that CPU-side resources (textures, meshes) own.
// A handle belongs to one GL context. The window layer reports when a context
// comes and goes, so a handle of a context that is gone is neither used nor
// freed, and resources may die at any time, with or without a context.
namespace engine::gpu {

enum class Kind { Texture, Buffer, VertexArray, Program };

// Number of the current context; 0 when there is none. Never repeats.
unsigned CurrentContext();
void ContextCreated();
void ContextDestroyed();

// Queues a handle of `context` for deletion at the next FlushReleases.
void Release(Kind kind, unsigned handle, unsigned context);
// Deletes what was released for the current context. GL thread only.
void FlushReleases();

}  // namespace engine::gpu
