/*
 * Tests the shared table of city names: how its language is chosen, that one instance serves the
 * whole run, and what happens when data is absent. The first call to Instance builds the table
 * from the device language and the harness's content root. It outlives the harness, so a test that
 * changes device must call Reset before the next Instance. The last test follows the names into
 * the label on a map.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "core/TranslateCities.h"
#include "engine/render/TextMesh.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/xml/XmlDocument.h"
#include "tests/support/HarnessFixture.h"

using engine::LogCapture;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

HarnessOptions Options(const std::string& device) { return testsupport::Options::Fixture("localization").Language(device); }

// Every test builds the shared table afresh for its own device language.
class TranslateCitiesTest : public ::testing::Test {
protected:
    void SetUp() override { TranslateCities::Reset(); }
    // Resetting afterwards as well keeps this test's language away from later tests in the same
    // process.
    void TearDown() override { TranslateCities::Reset(); }
};

}  // namespace

TEST_F(TranslateCitiesTest, DeviceLanguageChoosesTheTableAndUnknownOnesFallBackToEnglish) {
    {
        GameHarness h(Options("Russian"));
        EXPECT_EQ(TranslateCities::Instance().getString("Memphis"), "Мемфис Великий");  // later entry wins
    }
    // Without this, the Russian table from the first block would still answer under the Klingon
    // device.
    TranslateCities::Reset();
    {
        GameHarness h(Options("Klingon"));
        LogCapture log;
        EXPECT_EQ(TranslateCities::Instance().getString("Memphis"), "Memphis");
        EXPECT_EQ(TranslateCities::Instance().getString("Thebes"), "Thebes");
        // Falling back to English is an ordinary case and is not logged as an error.
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
    }
}

TEST_F(TranslateCitiesTest, BuiltOncePerRunFromTheDeviceLanguageOnly) {
    GameHarness h(Options("English"));
    // The stored choice is ignored: the table follows the device, so Memphis stays English.
    engine::PersistentStore::SetString("language", "Russian");
    TranslateCities* first = &TranslateCities::Instance();
    // Changing the device after the table is built has no effect until a Reset.
    engine::Platform::SetDeviceLanguage("Russian");
    EXPECT_EQ(&TranslateCities::Instance(), first);
    EXPECT_EQ(TranslateCities::Instance().getString("Memphis"), "Memphis");
}

TEST_F(TranslateCitiesTest, ConcurrentFirstCallsShareOneInstance) {
    GameHarness h(Options("English"));
    std::vector<TranslateCities*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that is not resized, so the writes need no
    // lock. The joins come before the results are read.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &TranslateCities::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<TranslateCities*>(seen.begin(), seen.end()).size(), 1u);
}

TEST_F(TranslateCitiesTest, MissingNamesAndLanguagesAreLoggedAndGiveNothing) {
    GameHarness h(Options("Russian"));
    LogCapture log;
    TranslateCities& t = TranslateCities::Instance();
    // The English table has Thebes but the Russian one does not. The fallback covers a whole
    // language, not a single name, so the result is empty.
    EXPECT_EQ(t.getString("Thebes"), "");
    EXPECT_TRUE(log.Contains("The specified string does not exist: Thebes"));

    auto doc = engine::XmlDocument::Load("Font/langCities");
    // Unlike the first build, an explicit setLanguage does not fall back to English; an unknown
    // language leaves the table empty.
    t.setLanguage(doc, "Klingon");
    EXPECT_TRUE(log.Contains("The specified language does not exist: Klingon"));
    EXPECT_TRUE(t.Strings.empty());
}

TEST_F(TranslateCitiesTest, MissingDocumentFailsTheCallerAndALaterCallTriesAgain) {
    HarnessOptions o = Options("English");
    o.contentRoot = testsupport::FixturePath("localization/nofallback");
    {
        GameHarness h(o);
        // There is no Reset between this failure and the later call, so the failed build must
        // leave nothing behind that would block another try.
        EXPECT_THROW(TranslateCities::Instance(), engine::DataError);
    }
    GameHarness h(Options("English"));
    EXPECT_EQ(TranslateCities::Instance().getString("Memphis"), "Memphis");
}

TEST_F(TranslateCitiesTest, MemphisLabelIsTranslatedOnlyOnTheMapThatHoldsMemphis) {
    struct Case {
        const char* device;
        const char* scene;
        const char* label;
    } cases[] = {{"Russian", "Labels", "Мемфис Великий"},
                 {"Klingon", "Labels", "Memphis"},  // no such block: English for the label
                 {"Russian", "LabelsElsewhere", "?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.scene);
        TranslateCities::Reset();
        GameHarness h(Options(c.device));
        h.LoadScene(c.scene);
        h.Step(1);
        EXPECT_EQ(h.Text("txtMemphis").value_or("<none>"), c.label);
        auto* mesh = h.Find("txtMemphis")->GetComponent<engine::TextMesh>();
        // "?" is the label's untouched text. Where the label is translated it also becomes 12
        // point italic; on the other map it keeps size 20 and the normal style.
        bool styled = std::string(c.label) != "?";
        EXPECT_EQ(mesh->fontSize, styled ? 12 : 20);
        EXPECT_EQ(mesh->fontStyle, styled ? engine::FontStyle::Italic : engine::FontStyle::Normal);
    }
}
