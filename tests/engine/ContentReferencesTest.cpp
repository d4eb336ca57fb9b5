// Every scene and template the game ships names only component types the game
// builds and templates that exist. The loader logs and skips anything else and
// plays on, so a typo in a data file would otherwise pass every test that does
// not look at that one object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/GameHarness.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Census {
    int files = 0, components = 0, templates = 0;
    std::vector<std::string> faults;

    void Walk(const nlohmann::json& node, const std::string& file) {
        if (node.is_object()) {
            if (auto t = node.find("template"); t != node.end() && t->is_string()) {
                ++templates;
                if (!engine::Resources::Find(t->get<std::string>(), ".prefab.json"))
                    faults.push_back(file + ": no template \"" + t->get<std::string>() + "\"");
            }
            if (auto c = node.find("components"); c != node.end() && c->is_array())
                for (const auto& component : *c)
                    if (component.is_object() && component.contains("type") && component["type"].is_string()) {
                        ++components;
                        const auto type = component["type"].get<std::string>();
                        if (!engine::ComponentRegistry::Has(type))
                            faults.push_back(file + ": unknown component type \"" + type + "\"");
                    }
            for (const auto& [key, value] : node.items()) Walk(value, file);
        } else if (node.is_array()) {
            for (const auto& value : node) Walk(value, file);
        }
    }
};

TEST(GameContent, ScenesAndTemplatesNameOnlyTypesAndTemplatesThatExist) {
    engine::testing::GameHarness h;  // the game's own content root
    namespace fs = std::filesystem;
    const fs::path root = engine::Resources::ContentRoot();
    Census census;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !(EndsWith(name, ".scene.json") || EndsWith(name, ".prefab.json"))) continue;
        const std::string file = fs::relative(entry.path(), root).string();
        auto text = engine::Resources::ReadFile(file);
        ASSERT_TRUE(text) << file;
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) {
            census.faults.push_back(file + ": not JSON");
            continue;
        }
        ++census.files;
        census.Walk(doc, file);
    }
    EXPECT_THAT(census.faults, ::testing::IsEmpty());
    // The walk really reached the game's scenes and templates.
    EXPECT_GE(census.files, 10);
    EXPECT_GT(census.components, 500);
    EXPECT_GT(census.templates, 20);
}

}  // namespace
