#pragma once
// The engine's process-wide state has one owner: this context.
//
// Each module keeps its state struct private in its .cpp and reaches it with
// Context::Get().State<T>(), created on first use. Reset() destroys every
// such slot, last created first, so the next use starts from a fresh one: a
// test harness calls it between games. Plain values that game code reads as
// fields (Time, Screen, the global audio mix) are members here; their public
// names (Time::deltaTime, Screen::width, ...) are references into them.
//
// Kept<T>() slots survive Reset() and end with the process: the log's sinks
// (a capture made before a game must see its lines), the worker threads, the
// window with its GL context and handle numbering, the window loop the app
// installs at start, tables filled by static initialisers (shaders), font
// atlases (keyed by file, right for any content root), and test hooks that
// their own guards set and clear (the fixed clock, the store's kill point).
//
// Slot lookups are safe from any thread; Reset() runs on the main thread
// while nothing else touches the slots it ends.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    long frameCount = 0;
    bool fixedStep = false;
};

struct ScreenState {
    int width = 1280;
    int height = 720;
};

struct AudioMixState {
    bool pause = false;
    float volume = 1.0f;
};

class Context {
public:
    // Constant-initialised, so it is usable from any static initialiser and
    // outlives every other static object.
    static constexpr Context& Get() { return instance_; }

    TimeState time;
    ScreenState screen;
    AudioMixState audio;

    template <class T> T& State() { return Slot<T>(false); }
    template <class T> T& Kept() { return Slot<T>(true); }

    // Destroys every State() slot in reverse order of creation and sets the
    // plain values back to their defaults. Kept() slots stay.
    void Reset();

    constexpr Context() = default;
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T> struct Holder final : SlotBase {
        T value{};
    };
    struct Made {
        size_t id;
        bool kept;
    };
    static constexpr size_t kMaxSlots = 64;

    static size_t NextId();
    template <class T> static size_t IdOf() {
        static const size_t id = NextId();
        return id;
    }
    template <class T> T& Slot(bool kept) {
        const size_t id = IdOf<T>();
        SlotBase* s = slots_[id].load(std::memory_order_acquire);
        if (!s) s = Install(id, kept, new Holder<T>());
        return static_cast<Holder<T>*>(s)->value;
    }
    // Publishes a new slot, or keeps the one another thread installed first.
    SlotBase* Install(size_t id, bool kept, SlotBase* made);
    // Ends the newest slot of the kind (State slots only unless `all`); false when none is left.
    bool EndNewest(bool all);

    static Context instance_;

    std::atomic<SlotBase*> slots_[kMaxSlots]{};
    // Slots in order of creation, guarded by the lock in Context.cpp. A plain
    // array (each id is in it at most once): constant-initialised with every
    // standard library, so the context exists before any static initialiser.
    Made order_[kMaxSlots]{};
    size_t orderCount_ = 0;
};

}  // namespace engine
