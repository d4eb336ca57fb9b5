/*
 * Runs the settings panel: Start finds its parts, connects the buttons, hides the sub-panels and
 * sets the captions last. A reset passes through a confirmation, then rewrites the store in one
 * batch, and only afterwards has the other panels read their values again from it. The language
 * file noted in Start is compared with the stored one at the end of the reset, which decides
 * whether the map must load again.
 */
#include "settings/SystemSettingsData.h"

#include "core/BuildSettings.h"
#include "core/FirstTimeStartApp.h"
#include "core/Localization.h"
#include "core/Names.h"
#include "core/PanelRefresh.h"
#include "core/StoreKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "panels/PanelParts.h"
#include "panels/PanelSwitch.h"
#include "settings/AudioSettings.h"
#include "settings/ControlsPanel.h"

REGISTER_COMPONENT(SystemSettingsData);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "SystemSettingsData";
constexpr const char* kConfirm = "CanvasResetConfirm";

// A missing text is skipped, but the value is looked up before the call, so a missing table still
// stops Start even when the text itself is absent.
void Caption(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

std::string SystemSettingsData::ReviewAddress() { return std::string(kReviewAddress) + BuildSettings::StorePackageId; }

// Depends on loc_ having read the language file, which Start does before its first caption.
std::string SystemSettingsData::LocalizeText(const std::string& name) { return loc_.Lookup(TextTables::UI, name); }

void SystemSettingsData::Start() {
    // The prefix ends in a slash, so part names are appended directly: "btnReset/Text" becomes
    // "CanvasSystemSettings/Panel/Panel/btnReset/Text".
    const std::string p = kPanel;
    loc_.ReadLangfile();
    // Kept as the language file the captions were made from; ResetAll compares the store against
    // it.
    s_langfile = loc_.langfile();
    txtReset = PanelParts::TextAt(kOwner, p + "btnReset/Text");
    txtReview = PanelParts::TextAt(kOwner, p + "btnReview/Text");
    txtSelectLang = PanelParts::TextAt(kOwner, p + "btnSelectLang/Text");
    txtAudio = PanelParts::TextAt(kOwner, p + "btnAudio/Text");
    txtMuteAudio = PanelParts::TextAt(kOwner, p + "CanvasAudio/Panel/tglMuteAudio/Label");
    txtDataDeleted = PanelParts::TextAt(kOwner, p + "CanvasResetAll/Panel/Message");
    btnReset = PanelParts::ButtonAt(kOwner, p + "btnReset");
    btnReview = PanelParts::ButtonAt(kOwner, p + "btnReview");
    btnSelectLang = PanelParts::ButtonAt(kOwner, p + "btnSelectLang");
    btnAudio = PanelParts::ButtonAt(kOwner, p + "btnAudio");
    // The language list is looked up without the prefix because it is a canvas of its own, while
    // the other sub-panels lie below this panel.
    CanvasSelectLang = PanelParts::Find(kOwner, "CanvasLanguage");
    CanvasAudio = PanelParts::Find(kOwner, p + "CanvasAudio");
    CanvasResetAll = PanelParts::Find(kOwner, p + "CanvasResetAll");
    CanvasResetConfirm = PanelParts::Find(kOwner, p + kConfirm);
    // Both buttons leave the question without erasing anything. The path is joined from three
    // pieces, giving for the second
    // "CanvasSystemSettings/Panel/Panel/CanvasResetConfirm/Panel/btnClose".
    for (const char* cancel : {"/Panel/btnCancelReset", "/Panel/btnClose"})
        if (auto* b = PanelParts::ButtonAt(kOwner, p + kConfirm + cancel)) b->onClick.AddListener([this] { CancelReset(); });
    if (auto* b = PanelParts::ButtonAt(kOwner, p + kConfirm + "/Panel/btnConfirmReset"))
        b->onClick.AddListener([this] { ConfirmReset(); });
    PanelSwitch::Show(CanvasResetConfirm, false);

    if (btnReset) btnReset->onClick.AddListener([this] { AskReset(); });
    if (btnSelectLang) btnSelectLang->onClick.AddListener([this] { OpenLanguages(); });
    if (btnReview) btnReview->onClick.AddListener([this] { OpenReview(); });
    if (btnAudio) btnAudio->onClick.AddListener([this] { OpenAudio(); });
    PanelSwitch::Show(CanvasSelectLang, false);
    PanelSwitch::Show(CanvasAudio, false);
    // The controls panel is built in code, and only when none is found under this panel, so a
    // second one is not added. It borrows the audio button's picture, or gets an empty path when
    // that button or its image is missing.
    if (!engine::GameObject::Find(p + ControlsPanel::kName)) {
        GameObject* inner = PanelParts::Find(kOwner, "CanvasSystemSettings/Panel/Panel");
        auto* audioImage = btnAudio ? btnAudio->gameObject->GetComponent<engine::Image>() : nullptr;
        ControlsPanel::Build(inner ? inner->transform : nullptr, audioImage ? audioImage->spritePath() : "");
    }

    // A missing table abandons the rest here; the buttons already work.
    Caption(txtReset, LocalizeText("ResetAll"));
    Caption(txtReview, LocalizeText("Review"));
    Caption(txtSelectLang, LocalizeText("SelectLang"));
    Caption(txtAudio, LocalizeText("Audio"));
    Caption(txtMuteAudio, LocalizeText("MuteAudio"));
    Caption(txtDataDeleted, LocalizeText("DataDeleted"));
    // The confirmation's texts are looked up on the spot rather than kept in fields, since nothing
    // after Start uses them.
    Caption(PanelParts::TextAt(kOwner, p + kConfirm + "/Panel/Message"), LocalizeText("ResetConfirmText"));
    Caption(PanelParts::TextAt(kOwner, p + kConfirm + "/Panel/btnCancelReset/Text"), LocalizeText("ResetCancel"));
    Caption(PanelParts::TextAt(kOwner, p + kConfirm + "/Panel/btnConfirmReset/Text"), LocalizeText("ResetConfirm"));
}

void SystemSettingsData::AskReset() { PanelSwitch::Show(CanvasResetConfirm, true); }

void SystemSettingsData::CancelReset() { PanelSwitch::Show(CanvasResetConfirm, false); }

void SystemSettingsData::ConfirmReset() {
    // The question closes first, so that it does not stand open together with the notice ResetAll
    // shows.
    PanelSwitch::Show(CanvasResetConfirm, false);
    ResetAll();
}

void SystemSettingsData::ResetAll() {
    // The rewarded-video allowance survives exactly: a key that was never set stays unset.
    const bool hadAdtimes = PersistentStore::HasKey(keys::kAdtimes), hadAdTime = PersistentStore::HasKey(keys::kAdTime);
    // Must be read before DeleteAll. For an unset key the value read here is a mere default, and
    // the flag above keeps it from being written: a stored 3 comes back as 3, an unset key is
    // still unset afterwards.
    const int adtimes = PersistentStore::GetInt(keys::kAdtimes);
    const std::string adTime = PersistentStore::GetString(keys::kAdTime);
    {
        // The reset reaches the file whole: never an erased store without its starting ship.
        PersistentStore::Batch batch;
        // The erasure comes first in the batch, since everything written before it would be lost.
        // The volume comes after the first-start values, so 0.5 stands whatever they contain.
        PersistentStore::DeleteAll();
        if (hadAdtimes) PersistentStore::SetInt(keys::kAdtimes, adtimes);
        if (hadAdTime) PersistentStore::SetString(keys::kAdTime, adTime);
        FirstTimeStartApp::WriteFirstStartValues();
        PersistentStore::SetFloat(keys::kAudioVolume, 0.5f);
    }
    // Read back after the batch's block has ended, so these fields hold what the store now returns
    // rather than a second copy of the starting values.
    i_prefab_id = PersistentStore::GetInt(keys::kPrefabId);
    s_prefab1 = PersistentStore::GetString(keys::kPrefab1);
    s_prefab2 = PersistentStore::GetString(keys::kPrefab2);
    s_prefab3 = PersistentStore::GetString(keys::kPrefab3);
    i_gold = PersistentStore::GetInt(keys::kGold);
    i_silver = PersistentStore::GetInt(keys::kSilver);
    i_level = PersistentStore::GetInt(keys::kLevel);
    i_score = PersistentStore::GetInt(keys::kScore);

    // From here on each panel is refreshed only if it is found, so the reset also completes in a
    // scene that lacks some of them. All of this must follow the batch, or the panels would show
    // the erased progress.
    if (auto* status = FindPanel<StatusPanel>("CanvasUI")) {
        status->GetPlayerUIData();
        status->SetScoreBar();
    }
    GameObject* manager = GameObject::Find("SystemManager");
    if (auto* localization = manager ? manager->GetComponent<Localization>() : nullptr) localization->SelectLang();
    if (auto* fleet = FindPanel<FleetList>("CanvasPlayerData/Panel/Panel/ScrollView")) fleet->RefreshFleet();
    if (auto* goodsList = FindPanel<GoodsList>("CanvasGoods/Panel/Panel/ScrollView")) goodsList->RefreshGoods();
    if (auto* audio = gameObject->GetComponent<AudioSettings>()) {
        audio->StartUp();
        // The slider shows the volume the reset stored, not the one it erased.
        audio->fAudioVolume = PersistentStore::GetFloat(keys::kAudioVolume);
        audio->ShowVolume(audio->fAudioVolume);
    }
    // The controls go back to their defaults with the rest of the store.
    if (GameObject* controlsPanel = GameObject::Find(std::string(kPanel) + ControlsPanel::kName))
        if (auto* panel = controlsPanel->GetComponent<ControlsPanel>()) panel->Refresh();
    // Shown before the language check below, so the notice appears when the language file is
    // unchanged and the map is not loaded again.
    PanelSwitch::Show(CanvasResetAll, true);
    // The erased choice of language took the texts' language with it: every panel
    // reads its texts again, as after a pick in the language list. The fresh map
    // opens on the tutorial's first panel, which is where the notice would lead.
    if (PersistentStore::GetString(keys::kLangfile) != s_langfile) engine::SceneManager::LoadScene(scenes::kMap);
}

void SystemSettingsData::OpenLanguages() {
    // Map dragging is switched off before the list opens, so that a drag on the list does not move
    // the map as well; the audio sub-panel opens without this step.
    PanelSwitch::SetMapDragging(false);
    PanelSwitch::Show(CanvasSelectLang, true);
}

void SystemSettingsData::OpenReview() { engine::Platform::OpenURL(ReviewAddress()); }

void SystemSettingsData::OpenAudio() { PanelSwitch::Show(CanvasAudio, true); }
