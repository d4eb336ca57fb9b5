// The engine context: one reset ends every piece of process-wide state, newest
// first, and each game of the test harness starts from fresh state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Context.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/GameHarness.h"

using engine::Context;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

std::vector<std::string>& Ended() {
    static std::vector<std::string> e;
    return e;
}

template <int N> struct Noted {
    int value = 0;
    ~Noted() { Ended().push_back("slot " + std::to_string(N)); }
};
// Its end reaches a slot that has already ended, which comes back and must end too.
struct ReachesBack {
    ~ReachesBack() {
        Ended().push_back("reaches back");
        Context::Get().State<Noted<1>>().value = 7;
    }
};
struct KeptOne {
    int value = 0;
};

TEST(ContextTest, ResetEndsStateSlotsNewestFirstAndKeepsTheKeptOnes) {
    Context& c = Context::Get();
    c.Reset();
    Ended().clear();
    c.State<ReachesBack>();
    c.State<Noted<1>>().value = 1;
    c.State<Noted<2>>().value = 2;
    c.Kept<KeptOne>().value = 5;
    engine::Time::timeScale = 0.5f;
    engine::Screen::width = 99;

    c.Reset();
    EXPECT_EQ(Ended(), (std::vector<std::string>{"slot 2", "slot 1", "reaches back", "slot 1"}));
    EXPECT_EQ(c.State<Noted<1>>().value, 0);
    EXPECT_EQ(c.Kept<KeptOne>().value, 5);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::Screen::width, 1280);
    c.Reset();
}

// Every cache belongs to the content root of its game: the next game, with
// other content under the same paths, reads its own.
TEST(ContextTest, EachHarnessGameReadsItsOwnContentUnderTheSamePaths) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("galleys-context-" + std::to_string(::getpid()));
    auto content = [&](const std::string& name, const std::string& shader) {
        fs::path root = base / name;
        fs::create_directories(root / "Materials");
        std::ofstream(root / "Materials/Hull.mat.json") << "{\"shader\": \"" << shader << "\"}";
        return root.string();
    };
    std::string first = content("a", "Unlit"), second = content("b", "Sprite");
    for (auto [root, shader] : {std::pair{first, "Unlit"}, std::pair{second, "Sprite"}}) {
        HarnessOptions o;
        o.contentRoot = root;
        GameHarness h(o);
        auto m = engine::Material::Load("Materials/Hull");
        ASSERT_TRUE(m);
        EXPECT_EQ(m->shader, shader);
        engine::AudioListener::pause = true;
        EXPECT_EQ(engine::Input::touchCount(), 0);
        engine::Input::QueuePointerDown(0, {1, 1});
        h.Step(1);
    }
    {
        GameHarness h;
        EXPECT_FALSE(engine::AudioListener::pause);
    }
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace

namespace {

struct Hull : engine::Service {
    const char* Name() const override { return "Hull"; }
};
struct Oars : engine::Service {
    explicit Oars(bool* seenHullAtEnd) : seen(seenHullAtEnd) {}
    ~Oars() override { *seen = engine::Runtime::CurrentService<Hull>() != nullptr; }
    const char* Name() const override { return "Oars"; }
    bool* seen;
};

// A remembered lookup follows the services: one added after a miss is found,
// and one that has ended is not, even by a later service's destructor.
TEST(ServiceLookupTest, FollowsServicesAsTheyComeAndGo) {
    bool hullSeenByOars = true;
    {
        engine::Runtime rt(true);
        EXPECT_EQ(engine::Runtime::CurrentService<Hull>(), nullptr);
        rt.AddService(std::make_unique<Oars>(&hullSeenByOars));
        auto* hull = rt.AddService(std::make_unique<Hull>());
        EXPECT_EQ(engine::Runtime::CurrentService<Hull>(), hull);
        EXPECT_EQ(rt.GetService<engine::Service>(), rt.GetService<Oars>());
    }
    EXPECT_FALSE(hullSeenByOars);  // the hull, added last, ended first
    EXPECT_EQ(engine::Runtime::CurrentService<Hull>(), nullptr);
}

}  // namespace

namespace {

// Names, not registration order, decide what a scene entry builds: every
// registered name builds its own type, and none is claimed by two types.
TEST(ComponentRegistryTest, EveryRegisteredNameBuildsItsOwnType) {
    engine::LogCapture log;
    auto names = engine::ComponentRegistry::Names();
    ASSERT_GT(names.size(), 50u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto c = engine::ComponentRegistry::Create(name);
        ASSERT_TRUE(c);
        EXPECT_EQ(engine::ComponentRegistry::NameOf(*c), name);
    }
    EXPECT_FALSE(log.Contains("registered by two types"));
    EXPECT_EQ(engine::ComponentRegistry::Create("NoSuchComponent"), nullptr);
}

}  // namespace
