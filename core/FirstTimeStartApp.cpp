/*
 * Detects a store without ships, writes the starting values and has the panels that are present
 * show them. The check runs in Awake; writing and refreshing are separate steps, so each can be
 * called alone.
 */
#include "core/FirstTimeStartApp.h"

#include "core/PanelRefresh.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(FirstTimeStartApp);

using engine::PersistentStore;

bool FirstTimeStartApp::IsFreshStore() {
    // One filled slot is enough for the store to count as used.
    return PersistentStore::GetString(keys::kPrefab1).empty() && PersistentStore::GetString(keys::kPrefab2).empty() &&
           PersistentStore::GetString(keys::kPrefab3).empty();
}

void FirstTimeStartApp::Awake() {
    if (IsFreshStore()) FirstStart();
}

void FirstTimeStartApp::WriteFirstStartValues() {
    // The starting ship and purse are one write.
    PersistentStore::Batch batch;
    PersistentStore::SetInt(keys::kPrefabId, 1);
    // Filling this slot makes IsFreshStore false, so the next Awake leaves the profile alone.
    PersistentStore::SetString(keys::kPrefab1, "goEgyptBoat1");
    PersistentStore::SetString(keys::kPrefab2, "");
    PersistentStore::SetString(keys::kPrefab3, "");
    PersistentStore::SetInt(keys::kGold, 0);
    PersistentStore::SetInt(keys::kSilver, 0);
    PersistentStore::SetInt(keys::kLevel, 0);
    PersistentStore::SetInt(keys::kScore, 0);
}

// Each panel is looked up on its own, and one that is absent is skipped.
void FirstTimeStartApp::RefreshPanels() {
    if (auto* status = FindPanel<StatusPanel>("CanvasUI")) {
        status->GetPlayerUIData();
        status->SetScoreBar();
    }
    if (auto* fleet = FindPanel<FleetList>("CanvasPlayerData/Panel/Panel/ScrollView")) fleet->RefreshFleet();
    if (auto* goodsList = FindPanel<GoodsList>("CanvasGoods/Panel/Panel/ScrollView")) goodsList->RefreshGoods();
}

void FirstTimeStartApp::FirstStart() {
    // The values go in before the panels are asked to refresh.
    WriteFirstStartValues();
    RefreshPanels();
}
