// One game process per store: a second copy started on a store in play
// refuses to start, and the first plays on as if it were alone. The lock is
// the system's, so a killed game does not leave it behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/testing/GameHarness.h"
#include "engine/testing/VirtualDisplay.h"
#include "tests/city/PanelsFixture.h"
#include "tests/engine/ForkedRun.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

struct Ending {
    int code = -1;
    std::string output;
};

// The game binary, headless, on `store`: its exit code and everything it printed.
Ending RunCopy(const std::string& store, const std::string& dir) {
    const std::string command = "'" + engine::testing::GameBinary() + "' --headless --frames 30 --data '" + dir +
                                "' --store '" + store + "' 2>&1";
    Ending e;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return e;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) e.output += buf;
    int status = pclose(p);
    e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return e;
}

void Seed(const std::string& store) {
    PersistentStore::Open(store);
    testsupport::PlayedStore();
    PersistentStore::SetInt("silver", 2500);
    PersistentStore::SetInt("gold", 5);
    PersistentStore::Close();
}

// Buys a Bireme, sails it and sells the boat; between the purchase and the
// sale `meanwhile` runs.
void Trade(const std::string& store, const std::function<void()>& meanwhile) {
    GameHarness h(testsupport::Options().Store(store));
    h.LoadScene("1_StrategicMap");
    h.Step(3);
    const std::string list = "CanvasPlayerData/Panel/Panel/ScrollView/Content";
    EXPECT_TRUE(h.Click(paneltest::kOpenShipyard));
    EXPECT_TRUE(h.Click("CanvasShipyard/Panel/Panel/ScrollView/ViewPort/Content/ItemShip4/btn"));
    EXPECT_TRUE(h.Click("CanvasShipyard/Panel/Panel/Detail/btnBuy"));
    EXPECT_TRUE(h.Click(paneltest::Yes(paneltest::kYardConfirm)));
    EXPECT_TRUE(h.Click("CanvasShipyard/Panel/Panel/CanvasMsg/Panel/btnCloseMsg"));
    EXPECT_TRUE(h.Click("CanvasShipyard/Panel/Panel/btnClose"));
    meanwhile();
    EXPECT_TRUE(h.Click(paneltest::kOpenFleet));
    EXPECT_TRUE(h.Click(list + "/ItemPlayerData2/btnSelect"));
    EXPECT_TRUE(h.Click(list + "/ItemPlayerData1/btnSell"));
    EXPECT_TRUE(h.Click(paneltest::Yes(paneltest::kFleetConfirm)));
    h.Step(1);
}

// Every key of the store file, with its value (but the clock time of the
// map's first start, which differs between any two runs).
std::string Held(const std::string& store) {
    PersistentStore::Open(store);
    std::string s;
    for (const auto& e : PersistentStore::Entries())
        if (e.key != "dateTime") s += e.key + "=" + e.value + "\n";
    PersistentStore::Close();
    return s;
}

}  // namespace

TEST(TwoCopiesTest, ASecondCopyRefusesAndTheFirstEndsAsASerialRunDoes) {
    const testsupport::TempDir temp("galleys_copies");
    const std::string serial = temp.str() + "/serial.sqlite", shared = temp.str() + "/shared.sqlite";
    Seed(serial);
    Seed(shared);
    Trade(serial, [] {});
    Ending second;
    Trade(shared, [&] { second = RunCopy(shared, temp.str()); });
    EXPECT_EQ(second.code, 3) << second.output;
    EXPECT_NE(second.output.find("galleys: the store \"" + shared + "\" is in use by another copy of the game"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("scene loaded"), std::string::npos) << "it never started: " << second.output;
    const std::string alone = Held(serial);
    EXPECT_NE(alone.find("silver=850"), std::string::npos) << alone;
    EXPECT_EQ(Held(shared), alone);
    // Once the first copy has ended, the store is free again.
    Ending later = RunCopy(shared, temp.str());
    EXPECT_EQ(later.code, 0) << later.output;
}

TEST(TwoCopiesTest, AKilledCopyLeavesNoLockBehind) {
    const testsupport::TempDir temp("galleys_killed");
    const std::string store = temp.str() + "/prefs.sqlite";
    Seed(store);
    auto ending = forked::Run(temp.str(), 0, [&] {
        PersistentStore::Open(store);
        ASSERT_EQ(PersistentStore::Refusal(), "");
        raise(SIGKILL);
    });
    ASSERT_EQ(ending, forked::Ending::Killed);
    Ending next = RunCopy(store, temp.str());
    EXPECT_EQ(next.code, 0) << next.output;
}
