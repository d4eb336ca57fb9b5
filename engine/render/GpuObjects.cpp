/*
 * Frees GL objects in two steps: Release only queues the handle and makes no GL call, and
 * FlushReleases later does the deleting. One mutex guards the queue and the context numbers, and a
 * handle is queued only while the context it came from is still the current one.
 */
#include "engine/render/GpuObjects.h"

#include "engine/render/GLApi.h"

#include <mutex>
#include <vector>

#include "engine/core/Context.h"

namespace engine::gpu {
namespace {
struct Pending {
    Kind kind;
    unsigned handle;
};
struct State {
    std::mutex mutex;
    unsigned current = 0;
    unsigned last = 0;
    std::vector<Pending> pending;
};
// Kept: context numbers never repeat, so a stale handle is never freed in a new context.
State& S() { return Context::Get().Kept<State>(); }
}  // namespace

unsigned CurrentContext() {
    std::lock_guard lock(S().mutex);
    return S().current;
}

void ContextCreated() {
    std::lock_guard lock(S().mutex);
    // last outlives ContextDestroyed: after context 1 goes the next is 2, so a handle stamped 1
    // fails the test in Release.
    S().current = ++S().last;
    S().pending.clear();
}

void ContextDestroyed() {
    std::lock_guard lock(S().mutex);
    S().current = 0;
    S().pending.clear();  // the context took its objects with it
}

void Release(Kind kind, unsigned handle, unsigned context) {
    if (handle == 0 || context == 0) return;
    std::lock_guard lock(S().mutex);
    if (context != S().current) return;
    S().pending.push_back({kind, handle});
}

void FlushReleases() {
    std::vector<Pending> todo;
    {
        std::lock_guard lock(S().mutex);
        if (S().current == 0) return;
        // Taking the whole queue lets the GL calls run outside the lock, so a Release meanwhile
        // does not wait for them.
        todo.swap(S().pending);
    }
    for (const Pending& p : todo) {
        GLuint h = p.handle;
        switch (p.kind) {
            case Kind::Texture: glDeleteTextures(1, &h); break;
            case Kind::Buffer: glDeleteBuffers(1, &h); break;
            case Kind::VertexArray: glDeleteVertexArrays(1, &h); break;
            case Kind::Program: glDeleteProgram(h); break;
        }
    }
}

}  // namespace engine::gpu
