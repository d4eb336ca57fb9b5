/*
 * Builds every content template that holds a panel title, once for each language, and measures the
 * title texts against the boxes they are drawn in. TemplatesWithTitles finds the templates on disk
 * and Collect gathers the titles from the built objects. The texts are only there after a Step, so
 * the measuring comes last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "city/PanelTitle.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/xml/ElementScan.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

// Every template of the content that has a title ribbon, by resource path.
std::vector<std::string> TemplatesWithTitles(const std::filesystem::path& root) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = ".prefab.json";
        // The size check leaves out a file named just ".prefab.json" and keeps the subtraction
        // below from wrapping round.
        if (!entry.is_regular_file() || name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::ifstream in(entry.path());
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The quotes are part of the search, so a longer name that merely contains PanelTitle
        // doesn't match.
        if (body.find("\"PanelTitle\"") == std::string::npos) continue;
        std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
        // Cuts the suffix, so "a/b.prefab.json" becomes "a/b", the form Instantiate is given.
        out.push_back(rel.substr(0, rel.size() - suffix.size()));
    }
    // Directory order is not fixed, so sorting keeps runs alike.
    std::sort(out.begin(), out.end());
    return out;
}

// Walks the object and everything below it, parents first. The pointers are borrowed from the
// scene and are used only while its harness lives.
void Collect(engine::GameObject* go, std::vector<PanelTitle*>& out) {
    if (auto* t = go->GetComponent<PanelTitle>()) out.push_back(t);
    for (engine::Transform* child : go->transform->children()) Collect(child->gameObject, out);
}

}  // namespace

// Every panel's title, in every language of the language list, is drawn inside its ribbon's text box at a size
// that still reads as a title: measured with the font the ribbon draws it in.
TEST(RibbonTitleFitTest, EveryTitleFitsItsRibbonInEveryLanguage) {
    // Filled in a block of its own, so the harness that reads the list is gone before the first
    // language gets its own.
    std::vector<std::pair<std::string, std::string>> languages;  // name, file
    {
        GameHarness probe;
        engine::ElementScan scan("XML_Store/XML_localization/langlist");
        while (scan.Next())
            if (!scan.IsEnd() && scan.Name() == "language")
                languages.emplace_back(scan.Attr("name").value_or(""), scan.Attr("namefile").value_or(""));
    }
    ASSERT_GE(languages.size(), 2u);
    int measured = 0;
    bool sawResetTitle = false;
    for (const auto& [language, langfile] : languages) {
        GameHarness h;
        testsupport::PlayedStore({.language = language, .langfile = langfile, .tutorialDone = true});
        h.LoadScene("Empty");
        h.Step(1);
        const std::vector<std::string> templates = TemplatesWithTitles(engine::Resources::ContentRoot());
        ASSERT_GE(templates.size(), 10u);
        std::vector<PanelTitle*> titles;
        for (const std::string& path : templates) {
            engine::GameObject* go = engine::Instantiate(path);
            ASSERT_NE(go, nullptr) << path;
            Collect(go, titles);
        }
        h.Step(1);  // the titles start and take their texts
        for (PanelTitle* title : titles) {
            auto* text = title->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr);
            SCOPED_TRACE(language + " " + title->gameObject->Path() + " \"" + text->text + "\"");
            EXPECT_FALSE(text->text.empty());
            const engine::Rect box = engine::RectTransform::LocalRectOf(title->gameObject);
            engine::TextLayoutSettings st;
            st.font = text->font;
            st.fontStyle = text->fontStyle;
            // The size really drawn, which can differ from the one set on the text.
            st.fontSize = text->drawnFontSize();
            const engine::Vector2 drawn = engine::TextLayout::PreferredSize(text->text, st);
            EXPECT_LE(drawn.x, box.width);
            EXPECT_LE(drawn.y, box.height);
            // Without a lower bound, a title shrunk until it can't be read would still fit.
            EXPECT_GE(st.fontSize, PanelTitle::kSmallestSize);
            if (title->key == "ResetAll" && langfile == "russian") sawResetTitle = true;
            ++measured;
        }
    }
    // This and the count below keep the test from passing because few or no titles were found.
    EXPECT_TRUE(sawResetTitle);
    EXPECT_GE(measured, 20);
}
