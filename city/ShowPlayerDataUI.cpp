#include "city/ShowPlayerDataUI.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "city/CanvasUIData.h"
#include "core/PanelRefresh.h"
#include "core/Purse.h"
#include "core/StoreKeys.h"
#include "core/goods.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(ShowPlayerDataUI);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kRows = "Panel/Panel/";

// Rows are found under the panel's own root, hidden or not.
GameObject* Under(const std::string& path) {
    GameObject* root = GameObject::Find("CanvasWinBattle");
    engine::Transform* t = root ? root->transform->Find(path) : nullptr;
    return t ? t->gameObject : nullptr;
}

engine::Text* RowText(const std::string& path) {
    GameObject* go = Under(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!t) engine::Log::Error("ShowPlayerDataUI: text \"CanvasWinBattle/" + path + "\" is missing");
    return t;
}

bool IsGoodsKey(const std::string& key) {
    const auto& keys = goods::Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

const std::string& ShowPlayerDataUI::LocalizeText(const std::string& s) { return loc.Lookup(TextTables::Goods, s); }

void ShowPlayerDataUI::Start() {
    loc.ReadLangfile();
    s_langfile = loc.langfile();
    // The loot as the battle left it, before the city menu clears it.
    s_win1_name = PersistentStore::GetString(keys::kWin1Name);
    s_win2_name = PersistentStore::GetString(keys::kWin2Name);
    s_win3_name = PersistentStore::GetString(keys::kWin3Name);
    i_win1_quantity = PersistentStore::GetInt(keys::kWin1Quantity);
    i_win2_quantity = PersistentStore::GetInt(keys::kWin2Quantity);
    i_win3_quantity = PersistentStore::GetInt(keys::kWin3Quantity);

    canvasWinBattle = GameObject::Find("CanvasWinBattle");
    canvasLooseBattle = GameObject::Find("CanvasLooseBattle");
    btnClose = Under(std::string(kRows) + "btnClose");
    s_resultBattle = PersistentStore::GetString(keys::kResultBattle);

    // Clearing the outcome and crediting the loot are one transaction: a kill
    // leaves either both undone (shown and credited at the next start) or both done.
    {
        PersistentStore::Batch batch;
        ShowOutcome();
    }
    // The goods list shows the new stock (a list that fails to build undoes no credit).
    if (auto* list = FindPanel<GoodsList>("CanvasGoods/Panel/Panel/ScrollView")) list->RefreshGoods();
}

void ShowPlayerDataUI::ShowOutcome() {
    if (s_resultBattle == "win") {
        PanelSwitch::Show(canvasWinBattle, true);
        PanelSwitch::SetMapDragging(false);
        PersistentStore::SetString(keys::kResultBattle, "");
    }
    if (s_resultBattle == "lost") {
        PersistentStore::SetString(keys::kResultBattle, "");
        PanelSwitch::Show(canvasLooseBattle, true);
        PanelSwitch::SetMapDragging(false);
    }
    // With silver or score pending, the city menu credits the loot together with
    // them in its first frame, all in one transaction; otherwise it is done here.
    if (PersistentStore::GetInt(keys::kAddSilver) > 0 || PersistentStore::GetInt(keys::kAddScore) > 0) return;
    if (auto* overlay = FindPanel<CanvasUIData>("CanvasUI")) overlay->UpdateGoodsData();
    else engine::Log::Error("ShowPlayerDataUI: the city menu \"CanvasUI\" is missing; the loot waits");
}

void ShowPlayerDataUI::FillRow(const std::string& row, const std::string& key, int32_t quantity) {
    std::string base = std::string(kRows) + row + "/";
    engine::Text* name = RowText(base + "t_name");
    engine::Text* count = RowText(base + "t_quantity");
    if (count) count->SetText(std::to_string(quantity));
    // An empty loot slot is a hidden row, not the name of the row before it.
    GameObject* rowObject = Under(std::string(kRows) + row);
    if (key.empty()) {
        if (name) name->SetText("");
        if (rowObject) rowObject->SetActive(false);
        return;
    }
    if (rowObject) rowObject->SetActive(true);
    if (GameObject* ico = Under(base + "ico"))
        if (auto* img = ico->GetComponent<engine::Image>(); img && IsGoodsKey(key))
            img->SetSprite("Canvas/Goods/ico/" + key);
    if (name) name->SetText(LocalizeText(key));
}

void ShowPlayerDataUI::CanvasWinBattle() {
    add_silver = PersistentStore::GetInt(keys::kAddSilver);
    FillRow("p_silver", "silver", add_silver);
    // One line per good: two slots of the same good show as one, with both quantities.
    std::vector<std::pair<std::string, int32_t>> lines;
    for (auto [key, quantity] : {std::pair{s_win1_name, i_win1_quantity}, std::pair{s_win2_name, i_win2_quantity},
                                 std::pair{s_win3_name, i_win3_quantity}}) {
        if (key.empty()) continue;
        auto same = std::find_if(lines.begin(), lines.end(), [&key = key](const auto& l) { return l.first == key; });
        if (same != lines.end()) same->second = purse::Add(same->second, quantity);
        else lines.emplace_back(key, quantity);
    }
    const char* rows[] = {"p_win1", "p_win2", "p_win3"};
    for (size_t i = 0; i < 3; ++i) {
        if (i < lines.size()) FillRow(rows[i], lines[i].first, lines[i].second);
        else FillRow(rows[i], "", 0);
    }
    // The loot has just gone into the goods.
    if (auto* list = FindPanel<GoodsList>("CanvasGoods/Panel/Panel/ScrollView")) list->RefreshGoods();
}
