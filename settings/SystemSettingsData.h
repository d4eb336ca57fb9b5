#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The settings panel "CanvasSystemSettings" of the strategic map: its
// captions, the reset of all progress (asked first: the confirmation
// "CanvasResetConfirm" says what goes and that the video allowance stays),
// the store's review page, and the buttons that open the language picker and
// the audio sub-panel.
class SystemSettingsData : public engine::Component {
public:
    static constexpr const char* kPanel = "CanvasSystemSettings/Panel/Panel/";
    static constexpr const char* kReviewAddress = "market://details?id=";

    engine::Text* txtReset = nullptr;
    engine::Text* txtReview = nullptr;
    engine::Text* txtSelectLang = nullptr;
    engine::Text* txtAudio = nullptr;
    engine::Text* txtMuteAudio = nullptr;
    engine::Text* txtDataDeleted = nullptr;
    engine::Button* btnReset = nullptr;
    engine::Button* btnReview = nullptr;
    engine::Button* btnSelectLang = nullptr;
    engine::Button* btnAudio = nullptr;
    engine::GameObject* CanvasSelectLang = nullptr;
    engine::GameObject* CanvasAudio = nullptr;
    engine::GameObject* CanvasResetAll = nullptr;
    engine::GameObject* CanvasResetConfirm = nullptr;  // "CanvasResetConfirm", below the panel
    std::string s_langfile;

    // The values the reset writes, as this panel last wrote them.
    int i_prefab_id = 0;
    std::string s_prefab1, s_prefab2, s_prefab3;
    int i_gold = 0, i_silver = 0, i_level = 0, i_score = 0;

    void Start() override;
    std::string LocalizeText(const std::string& name);

    // The reset button: asks first; nothing is erased until the player confirms.
    void AskReset();
    void CancelReset();
    void ConfirmReset();
    // Erases the progress (the rewarded-video allowance survives), writes the
    // first-start values and shows them, and shows the notice. When the erased
    // choice of language changes the texts, the map loads again at once in the
    // device's language, as after a pick in the language list, and starts as a
    // new game does, on the tutorial's first panel.
    void ResetAll();
    void OpenLanguages();
    void OpenReview();
    void OpenAudio();

    static std::string ReviewAddress();

private:
    LocalizedTable loc_;
};
