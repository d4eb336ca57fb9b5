#include "core/FirstTimeStartApp.h"

#include "core/PanelRefresh.h"

REGISTER_COMPONENT(FirstTimeStartApp);

using engine::PersistentStore;

bool FirstTimeStartApp::IsFreshStore() {
    return PersistentStore::GetString("prefab1").empty() && PersistentStore::GetString("prefab2").empty() &&
           PersistentStore::GetString("prefab3").empty();
}

void FirstTimeStartApp::Awake() {
    if (IsFreshStore()) FirstStart();
}

void FirstTimeStartApp::WriteFirstStartValues() {
    // The starting ship and purse are one write.
    PersistentStore::Batch batch;
    PersistentStore::SetInt("prefab_id", 1);
    PersistentStore::SetString("prefab1", "goEgyptBoat1");
    PersistentStore::SetString("prefab2", "");
    PersistentStore::SetString("prefab3", "");
    PersistentStore::SetInt("gold", 0);
    PersistentStore::SetInt("silver", 0);
    PersistentStore::SetInt("level", 0);
    PersistentStore::SetInt("score", 0);
}

void FirstTimeStartApp::RefreshPanels() {
    if (auto* status = FindPanel<StatusPanel>("CanvasUI")) {
        status->GetPlayerUIData();
        status->SetScoreBar();
    }
    if (auto* fleet = FindPanel<FleetList>("CanvasPlayerData/Panel/Panel/ScrollView")) fleet->RefreshFleet();
    if (auto* goodsList = FindPanel<GoodsList>("CanvasGoods/Panel/Panel/ScrollView")) goodsList->RefreshGoods();
}

void FirstTimeStartApp::FirstStart() {
    WriteFirstStartValues();
    RefreshPanels();
}
