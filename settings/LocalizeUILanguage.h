#pragma once
#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// Sets the mission panel's Find caption in the player's language.
class LocalizeUILanguage : public engine::Component {
public:
    static constexpr const char* kCaption = "CanvasMission/Panel/Panel/Detail/btnFind/Text";

    void Start() override;
    std::string LocalizeText(const std::string& name) { return loc_.Lookup(TextTables::UI, name); }

private:
    LocalizedTable loc_;
};
