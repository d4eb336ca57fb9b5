/*
 * Builds the goods list from the quantities in the persistent store. A refresh reads the language
 * tables, wires the Reload button if that is still to be done, empties the list and fills it
 * again; the Reload button repeats only the last two steps. Loading goes through the goods keys in
 * order, copies each quantity into its field and adds an item for each good held. Update runs
 * apart from this and only keeps the "more goods" marker in step with the scroll position.
 */
#include "city/ManageGoodsAdapter.h"

#include "core/goods.h"
#include "panels/PanelParts.h"

REGISTER_COMPONENT(ManageGoodsAdapter);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "ManageGoodsAdapter";
}

void ManageGoodsAdapter::Start() {
    // Must be set before the call, since RefreshGoods returns at once while it is false.
    b_started = true;
    RefreshGoods();
}

// Maps a goods key to its counter by position, so this array must follow the order of
// goods::Keys(), which may hold at most 21 keys. An unknown key gives nullptr.
int* ManageGoodsAdapter::Field(const std::string& key) {
    int* fields[21] = {&i_iron,    &i_lead,  &i_copper, &i_stone,   &i_grain,  &i_purple,  &i_fish,
                       &i_wood,    &i_brick, &i_amphore, &i_textile, &i_salt,  &i_marble,  &i_dates,
                       &i_incense, &i_spices, &i_wine,  &i_olive,   &i_oliveoil, &i_grapes, &i_glass};
    for (size_t i = 0; i < goods::Keys().size(); ++i)
        if (key == goods::Keys()[i]) return fields[i];
    return nullptr;
}

void ManageGoodsAdapter::RefreshGoods() {
    // Before it starts the panel lists nothing; it lists the store's goods when it does.
    if (!b_started) return;
    loc_.ReadLangfile();
    ui_.ReadLangfile();
    s_langfile = loc_.langfile();
    // Refreshes can come repeatedly, and a second listener would rebuild the list twice per tap.
    // If the button is not found the flag stays false and the next refresh tries again.
    if (!b_reloadWired) {
        GameObject* reload = PanelParts::Find(kOwner, "CanvasGoods/Panel/Panel/btnReload");
        btnReload = reload ? reload->GetComponent<engine::Button>() : nullptr;
        if (btnReload) {
            btnReload->onClick.AddListener([this] {
                ClearGoods();
                LoadGoods();
            });
            b_reloadWired = true;
        }
    }
    ClearGoods();
    LoadGoods();
}

void ManageGoodsAdapter::ClearGoods() {
    engine::Transform* content = transform()->Find("ViewPort/Content");
    if (!content) {
        engine::Log::Error(std::string(kOwner) + ": \"" + gameObject->Path() + "/ViewPort/Content\" is missing");
        return;
    }
    PanelParts::ClearChildren(content->gameObject);
}

void ManageGoodsAdapter::LoadGoods() {
    cv = PanelParts::Find(kOwner, kContent);
    i_listed = 0;
    // The hint says the hold is empty until an item proves otherwise, also
    // when a lookup below fails halfway.
    GameObject* hint = GameObject::Find(kEmptyHint);
    // A lookup by path misses an inactive object, so once the hint has been hidden the pointer
    // kept from an earlier load is used.
    if (!hint) hint = hint_;
    hint_ = hint;
    if (hint) {
        hint->SetActive(true);
        if (auto* t = hint->GetComponent<engine::Text>()) t->SetText(ui_.Lookup(TextTables::UI, "EmptyHold"));
    }
    for (const char* key : goods::Keys()) {
        int quantity = PersistentStore::GetInt(key);
        *Field(key) = quantity;
        SetItemGoods(key, quantity);
    }
    // The count was reset at the start of this load, so zero means that no good was added this
    // time.
    if (hint) hint->SetActive(i_listed == 0);
    PanelParts::ScrollToLeft(gameObject);
}

// Creates the item before looking at the quantity, so a good with none in the hold gets an item
// that is removed again straight away.
void ManageGoodsAdapter::SetItemGoods(const std::string& name_goods, int quantity) {
    GO = PanelParts::AddItem(kOwner, kItemTemplate, cv, "ItemGoods");
    if (!GO) return;
    go_img = PanelParts::ChildImage(kOwner, GO, "img");
    t_name = PanelParts::ChildText(kOwner, GO, "t_name");
    t_quantity = PanelParts::ChildText(kOwner, GO, "t_quantity");
    std::string name = LocalizeText(name_goods);
    if (t_name) t_name->SetText(name);
    if (t_quantity) t_quantity->SetText(std::to_string(quantity));
    if (quantity <= 0) {
        // Goods not held are not listed.
        GO->SetActive(false);
        engine::Destroy(GO);
        return;
    }
    // Reached only for a held good whose item was created; this count decides whether the empty
    // hint stays.
    ++i_listed;
    // Looks up the icon by the good's key, not its localized name. The scan does not stop at a
    // match, so the last matching entry sets the picture.
    engine::ElementScan scan(kGoodsFile);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "goods" || scan.Attr("name") != name_goods) continue;
        s_img = scan.Attr("path_ico").value_or("");
        if (go_img) go_img->SetSprite(s_img);
    }
}

std::string ManageGoodsAdapter::LocalizeText(const std::string& s) { return loc_.Lookup(TextTables::Goods, s); }

void ManageGoodsAdapter::Update() {
    engine::GameObject* more = engine::GameObject::Find("CanvasGoods/Panel/Panel/p_more");
    if (!more) {
        // Found by path only while shown: look under the panel for a hidden one.
        engine::GameObject* sheet = engine::GameObject::Find("CanvasGoods/Panel/Panel");
        engine::Transform* t = sheet ? sheet->transform->Find("p_more") : nullptr;
        more = t ? t->gameObject : nullptr;
    }
    auto* scroll = GetComponent<engine::ScrollRect>();
    if (!more || !scroll || !scroll->content || !scroll->viewport) return;
    const float contentWidth = engine::RectTransform::LocalRectOf(scroll->content->gameObject).width;
    const float viewWidth = engine::RectTransform::LocalRectOf(scroll->viewport->gameObject).width;
    // The margins absorb rounding. Content 900 wide in a view of 600 shows the marker at position
    // 0 and hides it at 0.995; content of 600.5 never shows it.
    const bool beyond = contentWidth > viewWidth + 1.0f && scroll->horizontalNormalizedPosition() < 0.99f;
    // Leaves when the marker is already in the right state, so the label is looked up and set only
    // on a change, not every frame.
    if (more->activeSelf() == beyond) return;
    more->SetActive(beyond);
    engine::Transform* label = more->transform->Find("Text");
    if (auto* t = label ? label->gameObject->GetComponent<engine::Text>() : nullptr)
        t->SetText(loc_.TextOr(TextTables::UI, "GoodsScroll", ""));
}
