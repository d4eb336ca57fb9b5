/*
 * Walks a new player through a guided tutorial that spans three scenes: map, city and arena. Start
 * picks the stage from the active scene's name; each stage looks up its panels, hides them, reads
 * the progress flags and shows its first panel only if its own flag is still 0. From there the
 * button handlers carry the flow: each acts on the game, hides its panel and usually shows the
 * next. Scene changes destroy nothing that matters, because flags, chosen city, chosen battle and
 * camera position pass through PersistentStore, written before the next scene is loaded. In the
 * arena, Update also looks for the ship's camera and keeps game time stopped while a panel is
 * open.
 */
#include "tutorial/tutorialOpenCity.h"

#include "core/ControlPrompt.h"

#include "battle/ClickPause1.h"
#include "city/MissionClick.h"
#include "core/Names.h"
#include "core/StoreKeys.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(tutorialOpenCity);

using engine::GameObject;
using engine::Log;
using engine::PersistentStore;

namespace {
// Skipping and restarting write one value to all of these in a loop. A new step's key belongs here
// as well as in ReadProgress, or it would keep its old value through both.
const char* const kProgressKeys[] = {keys::kIpiratesTutorial0, keys::kIpiratesTutorial01, keys::kIpiratesTutorial1,
                                     keys::kIpiratesTutorial2};
}  // namespace

// Both values are read once, before Start needs them. A language stored later is not seen by this
// instance, which is why the map is loaded again after one has been chosen.
void tutorialOpenCity::Awake() {
    currentScene = engine::SceneManager::ActiveSceneName();
    s_langfile = PersistentStore::GetString(keys::kLangfile);
}

// A missing panel tree is logged but does not stop the stage, as the helpers accept null panels
// and buttons. In a scene other than these three nothing is set up.
void tutorialOpenCity::Start() {
    goMainCamera = engine::Camera::main();
    CanvasTutorial1 = GameObject::Find("CanvasTutorial1");
    if (!CanvasTutorial1) Log::Error("tutorialOpenCity: no panel tree \"CanvasTutorial1\" in scene " + currentScene);
    if (currentScene == scenes::kMap) StartOnMap();
    else if (currentScene == scenes::kCity) StartInCity();
    else if (currentScene == scenes::kArena) StartInArena();
}

void tutorialOpenCity::Update() {
    // The player's ship is made by the battle set-up, after this component started.
    if (currentScene == scenes::kArena) {
        // Tried again each frame, since the ship may not exist yet; until it does, the call
        // changes nothing.
        FindCinemaCamera();
        HoldBattle();
    }
}

// The time scale is global and outlives this component, so leaving the arena with a panel open
// would otherwise carry the frozen time into the next scene. It is only reset if the stop came
// from here.
void tutorialOpenCity::OnDestroy() {
    if (holdingBattle_) engine::Time::timeScale = 1.0f;
}

// Canvas and image are switched separately, so a panel counts as up only when both are on. A panel
// that was not found gives false and therefore cannot hold the battle.
bool tutorialOpenCity::Showing(const Panel& p) {
    auto* canvas = p.canvas ? p.canvas->GetComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->IsDrawn() && p.img && p.img->enabled;
}

void tutorialOpenCity::HoldBattle() {
    // The battle waits for a reader: while a panel of the pirate captain is up,
    // game time stands still (ships, shots, reloads, timers); the sea and the
    // panels go on. Re-asserted every frame, so the pause panel's continue does
    // not start the battle under an open panel.
    if (Showing(CanvasPirates6OpenCinema) || Showing(CanvasPirates7OpenCinema) || Showing(CanvasPirates8Final)) {
        if (!holdingBattle_) engine::Time::deltaTime = 0.0f;  // this frame's steps have not run yet
        engine::Time::timeScale = 0.0f;
        holdingBattle_ = true;
        return;
    }
    // Time is given back once, on the first call after the last panel closed. Without this return
    // every later frame would set the scale to 1 and undo a pause made elsewhere.
    if (!holdingBattle_) return;
    holdingBattle_ = false;
    // If the pause panel is drawn at the moment of release, the scale stays at 0 and the pause
    // goes on.
    GameObject* pause = GameObject::Find(ClickPause1::kPausePanel);
    auto* canvas = pause ? pause->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas || !canvas->IsDrawn()) engine::Time::timeScale = 1.0f;
}

// ---- start, per scene ----

void tutorialOpenCity::StartOnMap() {
    // No picture folder is passed, so FindPanel does not look for an imgText here; the pictures of
    // this panel sit on its two buttons and are loaded below.
    CanvasBegin = FindPanel("CanvasBegin", "btnBeginTutorialPirates", nullptr);
    SetCanvas(CanvasBegin, false);
    btnBeginTutorialPirates = CanvasBegin.btn;
    btnSkipTutorial = FindButton("CanvasTutorial1/CanvasBegin/imgCanvasBegin/btnSkipTutorial");

    // This only queues the check. The rest of this method still runs first, so the buttons are
    // wired if the map ends up not being reloaded.
    if (s_langfile.empty()) ReloadWithLanguage();

    ReadProgress();
    // Example: flags 0, 1 and 2 at 1, 1, 0 mean the arena stage was not finished, so all the keys
    // go back to 0. With 1, 1, 1 nothing is touched, and with the first flag at 0 the tutorial
    // starts anyway.
    if (ipirates_tutorial0 == 1 && (ipirates_tutorial2 == 0 || ipirates_tutorial1 == 0)) {
        // Left unfinished somewhere after the map: start again from the beginning.
        for (const char* key : kProgressKeys) PersistentStore::SetInt(key, 0);
        PersistentStore::Save();
    }

    if (btnBeginTutorialPirates) LoadPicture(btnBeginTutorialPirates->GetComponent<engine::Image>(), "btnBeginTutorialPirates");
    if (btnSkipTutorial) LoadPicture(btnSkipTutorial->GetComponent<engine::Image>(), "btnSkipTutorial");
    Wire(btnSkipTutorial, &tutorialOpenCity::SkipTutorial, this);

    CanvasPirates1OpenCity = FindPanel("CanvasPirates1OpenCity", "btnOpenCity", "Pirates1OpenCity");
    SetCanvas(CanvasPirates1OpenCity, false);

    // Begin and Open city are wired whatever the progress, so a restart from
    // the menu within this scene leads on like a fresh start does.
    Wire(btnBeginTutorialPirates, &tutorialOpenCity::BeginTutorial, this);
    Wire(CanvasPirates1OpenCity.btn, &tutorialOpenCity::OpenCity, this);
    if (auto* menu = GameObject::Find(kMenuButton)) {
        if (auto* b = menu->GetComponent<engine::Button>()) b->onClick.AddListener([this] { RestartFromMenu(); });
    }

    // Read again because the reset above changed the store only; the member would still hold 1 and
    // the first panel would stay hidden.
    ipirates_tutorial0 = PersistentStore::GetInt(keys::kIpiratesTutorial0);
    if (ipirates_tutorial0 == 0) {
        // The map stays fixed under the panels until OpenCity or SkipTutorial turns dragging on
        // again.
        PanelSwitch::SetMapDragging(false);
        // Without a language the buttons have no pictures yet: the reloaded map shows the panel.
        if (!s_langfile.empty()) ShowPanel(CanvasBegin);
        SetImage(CanvasPirates1OpenCity, false);
    }
}

void tutorialOpenCity::StartInCity() {
    CanvasMission = GameObject::Find("CanvasMission");
    if (!CanvasMission) Log::Error("tutorialOpenCity: no panel \"CanvasMission\" in scene " + currentScene);
    if (CanvasTutorial1) PanelSwitch::Show(CanvasTutorial1, false);
    // For the two map panels only the canvas is looked up, since the city does nothing with them
    // but turn them off.
    CanvasBegin.canvas = GameObject::Find("CanvasTutorial1/CanvasBegin");
    CanvasPirates1OpenCity.canvas = GameObject::Find("CanvasTutorial1/CanvasPirates1OpenCity");
    SetCanvas(CanvasBegin, false);
    SetCanvas(CanvasPirates1OpenCity, false);

    // This panel is switched by its canvas alone, here and when it is shown below, so its image
    // keeps the state the scene gave it. The next three start with canvas and image both off and
    // are turned on by ShowPanel.
    CanvasPirates2OpenMission = FindPanel("CanvasPirates2OpenMission", "btnOpenMissionList", "Pirates2OpenMission");
    SetCanvas(CanvasPirates2OpenMission, false);
    CanvasPirates3OpenMission = FindPanel("CanvasPirates3OpenMission", "btnOpenMission1", "Pirates3OpenMission");
    CanvasPirates4OpenMission = FindPanel("CanvasPirates4OpenMission", "btnOpenMission2", "Pirates4OpenMission");
    CanvasPirates5OpenMission = FindPanel("CanvasPirates5OpenMission", "btnOpenMission3", "Pirates5OpenMission");
    HidePanel(CanvasPirates3OpenMission);
    HidePanel(CanvasPirates4OpenMission);
    HidePanel(CanvasPirates5OpenMission);

    ReadProgress();
    // Once the city stage is done, the panels stay hidden, their buttons stay unwired and dragging
    // is left as it was.
    if (ipirates_tutorial1 != 0) return;
    PanelSwitch::SetMapDragging(false);
    if (CanvasTutorial1) PanelSwitch::Show(CanvasTutorial1, true);
    SetCanvas(CanvasPirates2OpenMission, true);
    Wire(CanvasPirates2OpenMission.btn, &tutorialOpenCity::OpenMissionList, this);
    Wire(CanvasPirates3OpenMission.btn, &tutorialOpenCity::OpenMission1, this);
    Wire(CanvasPirates4OpenMission.btn, &tutorialOpenCity::OpenMission2, this);
    Wire(CanvasPirates5OpenMission.btn, &tutorialOpenCity::OpenMission3, this);
}

void tutorialOpenCity::StartInArena() {
    CanvasPirates6OpenCinema = FindPanel("CanvasPirates6OpenCinema", "btnOpenCinema1", "Pirates6OpenCinema");
    CanvasPirates7OpenCinema = FindPanel("CanvasPirates7OpenCinema", "btnOpenCinema2", "Pirates7OpenCinema");
    HidePanel(CanvasPirates6OpenCinema);
    HidePanel(CanvasPirates7OpenCinema);
    // The picture of the last panel goes on its button instead of an imgText, hence the null
    // folder and the separate load.
    CanvasPirates8Final = FindPanel("CanvasPirates8Final", "btnCloseTutorial", nullptr);
    if (CanvasPirates8Final.btn) LoadPicture(CanvasPirates8Final.btn->GetComponent<engine::Image>(), "Pirates8Final");
    HidePanel(CanvasPirates8Final);
    const std::string texts = "CanvasTutorial1/CanvasPirates8Final/imgPirates8Final/Panel/imgLeftText";
    // Logs a missing text and returns null; OpenCinema2 checks each pointer before it writes to
    // it.
    auto text = [&](int i) {
        GameObject* go = GameObject::Find(texts + std::to_string(i) + "/Text");
        engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
        if (!t) Log::Error("tutorialOpenCity: no final panel text \"" + texts + std::to_string(i) + "/Text\"");
        return t;
    };
    txtLeftText1 = text(1);
    txtLeftText2 = text(2);
    txtLeftText3 = text(3);
    // The controls as the player has them bound, for the keys or the pad in hand.
    if (GameObject* card = GameObject::Find("CanvasTutorial1/CanvasPirates8Final/imgPirates8Final"))
        ControlPrompt::Attach(card->transform, ControlPrompt::Kind::Controls, /*inside=*/true);

    if (goMainCamera) {
        // Kept so that OpenCinema1 can give the ship's camera the same sky as the main one.
        sk = goMainCamera->skyMaterial;
        goMainCamera->enabled = true;
    } else {
        Log::Error("tutorialOpenCity: no main camera in scene " + currentScene);
    }

    ReadProgress();
    if (ipirates_tutorial2 == 0) {
        ShowPanel(CanvasPirates6OpenCinema);
        Wire(CanvasPirates6OpenCinema.btn, &tutorialOpenCity::OpenCinema1, this);
        Wire(CanvasPirates7OpenCinema.btn, &tutorialOpenCity::OpenCinema2, this);
    }
    Wire(CanvasPirates8Final.btn, &tutorialOpenCity::CloseTutorial, this);
    // Called here as well as from Update, so that a panel opened by this method stops time at once
    // and not only from the next Update.
    HoldBattle();
}

void tutorialOpenCity::ReloadWithLanguage() {
    // Decided after every Start of this frame has run (the language is chosen
    // in one of them): a reload that would find no language either would only
    // repeat itself frame after frame.
    Invoke(
        [this] {
            // Asks the store and not s_langfile, which still holds the empty value from Awake. If
            // a language is there now, the new instance in the reloaded scene picks it up.
            if (PersistentStore::GetString(keys::kLangfile).empty()) {
                Log::Error("no language file could be chosen; the map is not reloaded");
                // Still a way on: the first panel, its buttons without their pictures.
                if (ipirates_tutorial0 == 0) ShowPanel(CanvasBegin);
                return;
            }
            engine::SceneManager::LoadScene(currentScene);
        },
        0.0f);
}

void tutorialOpenCity::RestartFromMenu() {
    // The menu resets the keys and shows the Begin canvas; the tutorial shows
    // the whole first panel again, whichever step was on screen.
    ShowPanel(CanvasBegin);
    HidePanel(CanvasPirates1OpenCity);
}

// ---- the buttons ----

void tutorialOpenCity::SkipTutorial() {
    // With every flag at 1 the city and arena stages show no first panel, and the map's check for
    // an unfinished run does not match either.
    for (const char* key : kProgressKeys) PersistentStore::SetInt(key, 1);
    PersistentStore::Save();
    ReadProgress();
    PanelSwitch::SetMapDragging(true);
    // Drops the spot that GetSceneName may have saved; the camera is moved to the fixed skip
    // position below, keeping its height.
    PersistentStore::DeleteKey(keys::kMapCameraPosX);
    PersistentStore::DeleteKey(keys::kMapCameraPosZ);
    if (engine::Camera* cam = MainCamera()) {
        engine::Vector3 p = cam->transform()->position();
        cam->transform()->SetPosition({kSkipX, p.y, kSkipZ});
    }
    SetCanvas(CanvasBegin, false);
}

void tutorialOpenCity::BeginTutorial() {
    SetCanvas(CanvasPirates1OpenCity, true);
    // The camera position set here is also the one GetSceneName stores when the player goes on to
    // open the city.
    MoveCameraOver(GameObject::Find(kFirstCity));
    SetImage(CanvasBegin, false);
    SetImage(CanvasPirates1OpenCity, true);
    SetCanvas(CanvasBegin, false);
    ipirates_tutorial01 = 1;
    PersistentStore::SetInt(keys::kIpiratesTutorial01, 1);
}

void tutorialOpenCity::OpenCity() {
    PanelSwitch::SetMapDragging(true);
    // The flag is set before the scene changes. If the player leaves before the later stages are
    // done, the next map start finds flag 0 at 1 with another at 0 and begins again.
    ipirates_tutorial0 = 1;
    PersistentStore::SetInt(keys::kIpiratesTutorial0, 1);
    GetSceneName(kFirstCity);
    HidePanel(CanvasPirates1OpenCity);
    SetImage(CanvasBegin, false);
}

// Opens the real mission list behind the tutorial and moves from the second panel to the third.
void tutorialOpenCity::OpenMissionList() {
    if (CanvasMission) PanelSwitch::Show(CanvasMission, true);
    HidePanel(CanvasPirates2OpenMission);
    ShowPanel(CanvasPirates3OpenMission);
}

// Opens the details of the first listed mission. Whether or not the item is found, the tutorial
// moves on to the fourth panel, so a missing item does not strand the player.
void tutorialOpenCity::OpenMission1() {
    GameObject* item = GameObject::Find(kFirstMissionItem);
    MissionClick* click = item ? item->GetComponent<MissionClick>() : nullptr;
    if (click) click->GetMissionDetail(0);
    else if (FirstMissionWon()) Log::Info("tutorialOpenCity: the first mission was won before; it is no longer listed");
    else Log::Error(std::string("tutorialOpenCity: no first mission item \"") + kFirstMissionItem + "\"");
    HidePanel(CanvasPirates3OpenMission);
    ShowPanel(CanvasPirates4OpenMission);
}

void tutorialOpenCity::OpenMission2() {
    HidePanel(CanvasPirates4OpenMission);
    std::string target = PersistentStore::GetString(keys::kMissionTarget);
    if (FirstMissionWon()) {
        // A replay: the smuggler is gone from these waters; the last step leads to the practice battle.
        if (CanvasMission) PanelSwitch::Show(CanvasMission, false);
        ShowPanel(CanvasPirates5OpenMission);
        return;
    }
    if (target.empty()) {
        // No mission to lead to: the city stage ends here and shows again at the next city start.
        Log::Warning("tutorialOpenCity: no current mission target; the city steps end here");
        return;
    }
    GameObject* go = GameObject::Find(target);
    // A target that is named but absent from the scene costs only the camera move; the list still
    // closes and the fifth panel still opens.
    if (go) MoveCameraOver(go);
    else Log::Warning("tutorialOpenCity: mission target \"" + target + "\" is not on these waters");
    if (CanvasMission) PanelSwitch::Show(CanvasMission, false);
    ShowPanel(CanvasPirates5OpenMission);
}

void tutorialOpenCity::OpenMission3() {
    HidePanel(CanvasPirates4OpenMission);
    HidePanel(CanvasPirates5OpenMission);
    PanelSwitch::SetMapDragging(true);
    // Stored before the arena is loaded, so a return to the city does not repeat this stage.
    ipirates_tutorial1 = 1;
    PersistentStore::SetInt(keys::kIpiratesTutorial1, 1);
    engine::ElementScan list(kArenaList);
    while (list.Next()) {
        // End tags are skipped, so each battle element is looked at once, at its start tag, where
        // its attributes are.
        if (list.IsEnd() || list.Name() != "battle") continue;
        auto name = list.Attr("name");
        auto xmlfile = list.Attr("xmlfile");
        // Both name and xmlfile are required, while a missing sound just becomes an empty string.
        // The scan runs on to the end of the list, so of two matching rows the later one's values
        // would stand.
        if (!name || *name != kFirstArena || !xmlfile) continue;
        s_name = *name;
        s_xmlfile = *xmlfile;
        s_sound = list.Attr("sound_arena").value_or("");
        // The battle is the first mission's: its outcome and reward follow the
        // target's name. Won before, it is a practice that pays nothing again.
        if (FirstMissionWon()) Log::Info("tutorialOpenCity: the first mission was won before; its battle is a practice");
        // These keys describe the battle to the arena scene, so they have to be written before it
        // is loaded.
        PersistentStore::SetString(keys::kNameTargetGO, s_name);
        PersistentStore::SetString(keys::kArenaScene, s_xmlfile);
        PersistentStore::SetString(keys::kSoundArena, s_sound);
        engine::SceneManager::LoadScene(scenes::kArena);
    }
}

// Looked up in the store on each call, so a win is seen without restarting the component. Any
// value other than kDead counts as not won.
bool tutorialOpenCity::FirstMissionWon() { return PersistentStore::GetString(keys::Beaten(kFirstArena)) == keys::kDead; }

// Hands view and hearing from the main camera to the one on the ship. If either camera is missing
// the view stays as it is, but the next panel is still shown.
void tutorialOpenCity::OpenCinema1() {
    if (GameObject::Find("goPlayer")) FindCinemaCamera();
    if (goCinemaCamera && goMainCamera) {
        goCinemaCamera->enabled = true;
        SetListener(goCinemaCamera, true);
        if (goCinemaSkybox) goCinemaSkybox->skyMaterial = sk;
        // One above the main camera's depth, so a main depth of 2 gives 3 and the ship's view is
        // drawn on top. The new camera is switched on before the old one goes off, which leaves no
        // moment without a view.
        goCinemaCamera->depth = goMainCamera->depth + 1;
        goMainCamera->enabled = false;
        SetListener(goMainCamera, false);
    }
    HidePanel(CanvasPirates6OpenCinema);
    ShowPanel(CanvasPirates7OpenCinema);
}

// Reverses OpenCinema1: the main camera and its listener come back on, and the ship's go off.
void tutorialOpenCity::OpenCinema2() {
    if (GameObject::Find("goPlayer")) FindCinemaCamera();
    if (goMainCamera) {
        goMainCamera->enabled = true;
        SetListener(goMainCamera, true);
    }
    if (goCinemaCamera) {
        SetListener(goCinemaCamera, false);
        if (goMainCamera) goCinemaCamera->depth = goMainCamera->depth + 1;
        goCinemaCamera->enabled = false;
    }
    HidePanel(CanvasPirates7OpenCinema);
    // The tutorial counts as finished from here, before the last panel is closed, so leaving the
    // battle with that panel open does not bring the arena stage back.
    ipirates_tutorial2 = 1;
    PersistentStore::SetInt(keys::kIpiratesTutorial2, 1);
    ShowPanel(CanvasPirates8Final);
    std::string left = GetPirates8FinalText("MoveLeft");
    if (txtLeftText1) txtLeftText1->SetText(left);
    std::string right = GetPirates8FinalText("MoveRight");
    if (txtLeftText2) txtLeftText2->SetText(right);
    std::string shoot = GetPirates8FinalText("Shoot");
    if (txtLeftText3) txtLeftText3->SetText(shoot);
}

// Hiding the panel is all that is needed: the next Update finds no panel up, and HoldBattle lets
// time run again.
void tutorialOpenCity::CloseTutorial() { HidePanel(CanvasPirates8Final); }

// Looks up one label of the last panel by its name attribute, in the text file for the current
// language. An entry without a text attribute gives an empty label.
std::string tutorialOpenCity::GetPirates8FinalText(const std::string& name) {
    engine::ElementScan texts(std::string(kFolder) + "Pirates8Final/" + s_langfile);
    while (texts.Next()) {
        if (texts.IsEnd() || texts.Name() != "tutorial") continue;
        auto n = texts.Attr("name");
        if (!n || *n != name) continue;
        s_name = *n;
        s_text = texts.Attr("text").value_or("");
    }
    return s_text;
}

// ---- helpers ----

tutorialOpenCity::Panel tutorialOpenCity::FindPanel(const std::string& name, const std::string& buttonName,
                                                    const char* pictureFolder) {
    // Starts with null pointers and fills in what is found. A missing canvas ends the search at
    // once, while a missing image, button or picture is logged and the rest is still returned.
    Panel p;
    // Example: "CanvasPirates2OpenMission" with "btnOpenMissionList" leads to
    // CanvasTutorial1/CanvasPirates2OpenMission/imgPirates2OpenMission/btnOpenMissionList. The
    // scene's objects must keep this naming to be found.
    const std::string path = "CanvasTutorial1/" + name;
    p.canvas = GameObject::Find(path);
    if (!p.canvas) {
        Log::Error("tutorialOpenCity: no panel \"" + path + "\" in scene " + currentScene);
        return p;
    }
    // "imgCanvasBegin" keeps the whole name; the other steps drop "Canvas".
    const std::string imgPath =
        path + "/img" + (name == "CanvasBegin" ? name : name.substr(std::string("Canvas").size()));
    if (GameObject* img = GameObject::Find(imgPath)) p.img = img->GetComponent<engine::Image>();
    if (!p.img) Log::Error("tutorialOpenCity: no panel image \"" + imgPath + "\"");
    p.btn = FindButton(imgPath + "/" + buttonName);
    // A null folder means the panel has no imgText to fill, so none is searched for or reported.
    if (pictureFolder) {
        GameObject* text = GameObject::Find(imgPath + "/imgText");
        p.imgText = text ? text->GetComponent<engine::Image>() : nullptr;
        if (!p.imgText) Log::Error("tutorialOpenCity: no picture \"" + imgPath + "/imgText\"");
        LoadPicture(p.imgText, pictureFolder);
    }
    return p;
}

engine::Button* tutorialOpenCity::FindButton(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    engine::Button* b = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!b) Log::Error("tutorialOpenCity: no button \"" + path + "\"");
    return b;
}

void tutorialOpenCity::LoadPicture(engine::Image* image, const std::string& folder) {
    // Before the language is chosen there is no picture to find; the map reloads first.
    if (!image || s_langfile.empty()) return;
    // The path ends in the language value, so each picture folder needs one picture per language
    // under that name.
    image->SetSprite(std::string(kFolder) + folder + "/" + s_langfile);
}

void tutorialOpenCity::SetCanvas(const Panel& p, bool on) {
    if (p.canvas) PanelSwitch::Show(p.canvas, on);
}

// Kept apart from SetCanvas so that a step can switch only one of the two. In the arena both
// matter, as Showing needs canvas and image on.
void tutorialOpenCity::SetImage(const Panel& p, bool on) {
    if (p.img) p.img->enabled = on;
}

void tutorialOpenCity::ShowPanel(const Panel& p) {
    SetCanvas(p, true);
    SetImage(p, true);
}

void tutorialOpenCity::HidePanel(const Panel& p) {
    SetCanvas(p, false);
    SetImage(p, false);
}

// A missing button is passed over, so callers need not check. Each call adds one more listener
// holding a plain pointer to this component, so a button should be wired once per start and must
// not be clicked after the component is gone.
void tutorialOpenCity::Wire(engine::Button* button, void (tutorialOpenCity::*handler)(), tutorialOpenCity* self) {
    if (button) button->onClick.AddListener([self, handler] { (self->*handler)(); });
}

// Copies the store into the members. The step handlers that set a flag later write both places
// themselves, so the two stay in step.
void tutorialOpenCity::ReadProgress() {
    ipirates_tutorial0 = PersistentStore::GetInt(keys::kIpiratesTutorial0);
    ipirates_tutorial01 = PersistentStore::GetInt(keys::kIpiratesTutorial01);
    ipirates_tutorial1 = PersistentStore::GetInt(keys::kIpiratesTutorial1);
    ipirates_tutorial2 = PersistentStore::GetInt(keys::kIpiratesTutorial2);
}

// Falls back to a fresh lookup for the case where Start found no main camera.
engine::Camera* tutorialOpenCity::MainCamera() const { return goMainCamera ? goMainCamera : engine::Camera::main(); }

// Moves the camera in x and z only. With the target at (120, 0, -40) and the camera at height 60,
// it ends at (120, 60, -40). A null target does nothing, so the result of a Find can be passed in
// directly.
void tutorialOpenCity::MoveCameraOver(GameObject* go) {
    engine::Camera* cam = MainCamera();
    if (!go || !cam) return;
    GO = go;
    engine::Vector3 at = go->transform->position();
    engine::Vector3 p = cam->transform()->position();
    cam->transform()->SetPosition({at.x, p.y, at.z});
}

// Both members are set together or not at all, so a failed search keeps the camera found earlier.
// They point to the same camera; one is used for its view, the other for its sky.
void tutorialOpenCity::FindCinemaCamera() {
    GameObject* player = GameObject::Find("goPlayer");
    if (!player) return;
    engine::Transform* t = player->transform->Find(kCinemaCamera);
    engine::Camera* cam = t ? t->gameObject->GetComponent<engine::Camera>() : nullptr;
    if (!cam) return;
    goCinemaCamera = cam;
    goCinemaSkybox = cam;
}

// With on true and the mute key at "true" the listener still ends up off; with on false it goes
// off whatever the key says.
void tutorialOpenCity::SetListener(engine::Camera* cam, bool on) const {
    if (!cam) return;
    // A muted player stays muted: the battle keeps every listener off then.
    if (auto* l = cam->GetComponent<engine::AudioListener>())
        l->enabled = on && PersistentStore::GetString(keys::kAudioMute) != "true";
}

// Besides finding the city whose gomap matches, this stores its settings and loads the city scene.
// If no row matches, the player stays on the map.
void tutorialOpenCity::GetSceneName(const std::string& gomap) {
    // The tutorial's city opens whatever the player's level.
    engine::ElementScan list(files::kCityList);
    while (list.Next()) {
        if (list.IsEnd() || list.Name() != "city") continue;
        s_id = list.Attr("id").value_or("");
        s_level = list.Attr("level").value_or("");
        auto g = list.Attr("gomap");
        auto xmlfile = list.Attr("xmlfile");
        if (!g || *g != gomap || !xmlfile) continue;
        s_gomap = *g;
        s_scene = list.Attr("scene").value_or("");
        s_xmlfile = *xmlfile;
        s_sound = list.Attr("sound_city").value_or("");
        PersistentStore::SetString(keys::kCityxml, s_xmlfile);
        PersistentStore::SetString(keys::kGomap, s_gomap);
        PersistentStore::SetString(keys::kSoundCity, s_sound);
        // Saves where the map camera stands as the player leaves; without a camera, zeros are
        // stored. SkipTutorial deletes these two keys again.
        engine::Vector3 cam = MainCamera() ? MainCamera()->transform()->position() : engine::Vector3{0, 0, 0};
        PersistentStore::SetFloat(keys::kMapCameraPosX, cam.x);
        PersistentStore::SetFloat(keys::kMapCameraPosZ, cam.z);
        engine::SceneManager::LoadScene(scenes::kCity);
    }
}
