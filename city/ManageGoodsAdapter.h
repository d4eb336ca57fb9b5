#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "core/PanelRefresh.h"
#include "engine/Engine.h"

// The goods panel's list "CanvasGoods/Panel/Panel/ScrollView": every good of
// which the hold has at least one, in the fixed order of the goods keys, with
// its localized name, icon and quantity; rebuilt by its Reload button.
class ManageGoodsAdapter : public engine::Component, public GoodsList {
public:
    int i_iron = 0, i_lead = 0, i_copper = 0, i_stone = 0, i_grain = 0, i_purple = 0, i_fish = 0, i_wood = 0,
        i_brick = 0, i_amphore = 0, i_textile = 0, i_salt = 0, i_marble = 0, i_dates = 0, i_incense = 0,
        i_spices = 0, i_wine = 0, i_olive = 0, i_oliveoil = 0, i_grapes = 0, i_glass = 0;
    engine::GameObject* cv = nullptr;
    engine::GameObject* GO = nullptr;
    engine::Image* go_img = nullptr;
    engine::Text* t_name = nullptr;
    engine::Text* t_quantity = nullptr;
    engine::Button* btnReload = nullptr;
    std::string s_langfile;
    std::string s_img;

    static constexpr const char* kItemTemplate = "Canvas/Goods/Prefab/ItemGoods";
    static constexpr const char* kContent = "CanvasGoods/Panel/Panel/ScrollView/ViewPort/Content";
    static constexpr const char* kGoodsFile = "XML_Store/XML_goods/goods_detail";
    // Shown while nothing is listed, when the panel has it.
    static constexpr const char* kEmptyHint = "CanvasGoods/Panel/Panel/t_empty";

    void Start() override;
    // Shows "p_more" while goods lie beyond the list's right edge.
    void Update() override;

    void RefreshGoods() override;
    void LoadGoods();
    void ClearGoods();
    std::string LocalizeText(const std::string& s);

private:
    void SetItemGoods(const std::string& name_goods, int quantity);
    int* Field(const std::string& key);
    LocalizedTable loc_;
    LocalizedTable ui_;
    engine::GameObject* hint_ = nullptr;  // found once: it is inactive while goods are listed
    bool b_started = false;
    bool b_reloadWired = false;
    int i_listed = 0;
};
