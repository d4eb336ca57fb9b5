/*
 * Fills the shipyard's fixed labels from the UI text table at start, by walking one list of paths
 * and keys.
 */
#include "city/LocalizeUIShipyard.h"

#include "panels/PanelParts.h"

REGISTER_COMPONENT(LocalizeUIShipyard);

void LocalizeUIShipyard::Start() {
    loc_.ReadLangfile();
    // Each row pairs a path below the Detail sheet with its text key: "s_type" puts the text for
    // "Type" on "CanvasShipyard/Panel/Panel/Detail/s_type".
    static const std::pair<const char*, const char*> labels[] = {
        {"btnBuy/Text", "Buy"},     {"s_type", "Type"},         {"s_health", "Health"},
        {"s_speed", "Speed"},       {"s_ballista", "Ballista"}, {"s_catapult", "Catapult"},
        {"s_scorpio", "Scorpio"},   {"s_silver", "Silver"},     {"s_gold", "Gold"},
    };
    for (const auto& [path, key] : labels) {
        std::string text = LocalizeText(key);
        if (auto* t = PanelParts::TextAt("LocalizeUIShipyard", std::string("CanvasShipyard/Panel/Panel/Detail/") + path))
            t->SetText(text);
    }
}

std::string LocalizeUIShipyard::LocalizeText(const std::string& s) { return loc_.Lookup(TextTables::UI, s); }
