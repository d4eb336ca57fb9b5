/*
 * Loads a scene written on the spot, then checks the component fields it produced and the dump
 * taken from them. The entry mixes given, absent and wrongly typed fields, so one load shows
 * reading, defaults and dumping together. The dump checks go through Entry, which finds an object
 * by its path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Text.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

namespace {

// The pointer points into dump, so it is valid only while that json lives; nullptr means no object
// has this path.
const nlohmann::json* Entry(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

}  // namespace

// Fields declared once are read from a scene entry (an absent one or one of
// another kind keeps its default) and only those meant for dumps are dumped.
TEST(FieldTableTest, AnEntrysFieldsAreReadWithTheirDefaultsAndDumpedOnlyWhereDeclared) {
    // Declared before the harness and so destroyed after it.
    testsupport::ProgramFolder root("galleys-fields", [](const std::filesystem::path& p) {
        std::filesystem::create_directories(p / "Scenes");
        std::ofstream(p / "Scenes/Fields.scene.json") << R"({"objects": [
            {"name": "Horn", "components": [{"type": "AudioSource", "loop": true, "volume": 0.25,
                                             "playOnAwake": false}]},
            {"name": "Sign", "components": [{"type": "Text", "text": "Ahoy", "fontSize": "big", "minSize": 7}]}]})";
    });
    engine::testing::GameHarness h{testsupport::Options::Root(root.str())};
    h.LoadScene("Fields");
    h.Step(1);

    auto* horn = h.Find("Horn")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(horn->loop);
    // The entry has no "mute", so this is the default at work.
    EXPECT_FALSE(horn->mute);
    EXPECT_FLOAT_EQ(horn->volume, 0.25f);
    EXPECT_FALSE(horn->playOnAwake);
    EXPECT_FALSE(horn->carryAcrossLoads);
    auto* sign = h.Find("Sign")->GetComponent<engine::Text>();
    EXPECT_EQ(sign->text, "Ahoy");
    EXPECT_EQ(sign->fontSize, 14);  // "big" is no number: the default stands
    EXPECT_EQ(sign->minSize, 7);

    const nlohmann::json dump = h.Dump();
    const nlohmann::json* hornEntry = Entry(dump, "Horn");
    const nlohmann::json* signEntry = Entry(dump, "Sign");
    // Stops here on a missing object, since both pointers are dereferenced below.
    ASSERT_TRUE(hornEntry && signEntry);
    const nlohmann::json& audio = (*hornEntry)["audio"];
    EXPECT_EQ(audio["loop"], true);
    EXPECT_EQ(audio["mute"], false);
    EXPECT_FLOAT_EQ(audio["volume"].get<float>(), 0.25f);
    // Absent keys are asked for with contains, because operator[] on a const json requires the key
    // to exist.
    EXPECT_FALSE(audio.contains("playOnAwake"));
    EXPECT_FALSE(audio.contains("carryAcrossLoads"));
    EXPECT_EQ((*signEntry)["text"], "Ahoy");
    EXPECT_FALSE(signEntry->contains("fontSize"));
    EXPECT_FALSE(signEntry->contains("minSize"));
}
