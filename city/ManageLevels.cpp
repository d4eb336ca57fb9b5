/*
 * Keeps the player's score and level in a writable XML file in step with the score won in battle.
 * Start saves once, and Update saves again when a pending score appears in the store. If the city
 * overlay is present it credits that pending score itself, so the value is written to the file
 * here but left in the store; otherwise it is cleared after saving.
 */
#include "city/ManageLevels.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "city/CanvasUIData.h"
#include "core/Level.h"
#include "core/Purse.h"
#include "core/StoreKeys.h"
#include "engine/xml/XmlDocument.h"

REGISTER_COMPONENT(ManageLevels);

using engine::Log;
using engine::PersistentStore;

namespace {
bool OverlayCreditsScore() {
    engine::GameObject* ui = engine::GameObject::Find("CanvasUI");
    return ui && ui->GetComponent<CanvasUIData>();
}

// A build ships without the writable copy; it starts as the packaged file.
void SeedCopy(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return;
    std::string text = engine::Resources::LoadText(ManageLevels::kLevelFile);
    // A failure here is not checked at once: the stream then cannot open, and the test after the
    // write throws.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw engine::DataError("cannot create the level file \"" + file.string() + "\"");
    Log::Info("level file created at " + file.string());
}
}  // namespace

std::string ManageLevels::WritablePath() {
    return engine::Platform::DataPath() + "/Resources/XML_Store/XML_player/player.xml";
}

void ManageLevels::Start() { SaveLevel(); }

void ManageLevels::Update() {
    if (PersistentStore::GetInt(keys::kAddScore) <= 0) {
        // Cleared only when no score is pending any more, so the next reward is written again.
        b_mirrored = false;
        return;
    }
    if (b_mirrored) return;
    SaveLevel();
}

void ManageLevels::SaveLevel() {
    add_score = PersistentStore::GetInt(keys::kAddScore);
    engine::ElementScan scan(kLevelFile);
    while (scan.Next()) {
        // An explicit end tag carries no attributes.
        if (scan.Name() != "level" || scan.IsEnd()) continue;
        // A file score of 120 with 30 pending becomes 150, and the level is worked out from that
        // sum, not read from the file.
        i_score = purse::Add(scan.Int("score"), add_score);
        i_level = level::LevelForScore(i_score);
    }

    std::filesystem::path file = WritablePath();
    SeedCopy(file);
    engine::XmlDocument doc = engine::XmlDocument::LoadFile(file);
    engine::XmlNode level = doc.SelectSingleNode("//level");
    if (!level) throw engine::DataError("level file \"" + file.string() + "\" has no level element");
    level.SetAttr("score", std::to_string(i_score));
    level.SetAttr("level", std::to_string(i_level));
    // Saved before the pending score is taken, so a failed write loses nothing.
    doc.Save(file);

    if (add_score > 0 && OverlayCreditsScore()) {
        // The pending score stays in the store for the overlay; without this flag Update would
        // save it again every frame until it is taken.
        b_mirrored = true;
        return;
    }
    PersistentStore::SetInt(keys::kAddScore, 0);
}
