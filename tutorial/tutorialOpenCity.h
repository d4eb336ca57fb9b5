#pragma once
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"

// The pirates tutorial: a guided first game in three stages, one per scene.
// On the map the player begins (or skips) and opens "goHeliopolis"; in the
// city the mission list, the first mission and its target lead to the first
// arena battle; in the arena the cinema camera is switched on and off and a
// last panel explains the controls; the battle waits while these panels are
// up. Each step is a panel of "CanvasTutorial1" with one button and a picture
// in the player's language. Progress lives in four integer keys; a tutorial
// left unfinished starts again from the beginning at the next visit of the map.
//
// At start-up a store that had no language file when the map was created
// reloads the map once, after the language has been chosen, so every
// component reads the new language.
class tutorialOpenCity : public engine::Component {
public:
    static constexpr const char* kFolder = "XML_Store/XML_tutorial/";
    static constexpr const char* kArenaList = "XML_Store/XML_enemy/ArenaScene/arenalist";
    static constexpr const char* kFirstCity = "goHeliopolis";
    static constexpr const char* kFirstArena = "goMission0Target1";
    static constexpr const char* kFirstMissionItem = "CanvasMission/Panel/Panel/ScrollView/Content/ItemMission0/btn";
    static constexpr const char* kMenuButton = "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab5/btnTutorial";
    static constexpr const char* kCinemaCamera = "ShotButton1/goShoot1/CinemaCamera";
    // Where Skip leaves the map camera: the map's first view.
    static constexpr float kSkipX = -12.0f;
    static constexpr float kSkipZ = 40.0f;

    // One step: the canvas "CanvasTutorial1/<name>", its image "img<name
    // without Canvas>" holding the button and, for most steps, the picture "imgText".
    struct Panel {
        engine::GameObject* canvas = nullptr;
        engine::Image* img = nullptr;
        engine::Image* imgText = nullptr;
        engine::Button* btn = nullptr;
    };

    int ipirates_tutorial0 = 0, ipirates_tutorial01 = 0, ipirates_tutorial1 = 0, ipirates_tutorial2 = 0;
    std::string s_langfile;  // "langfile" when the component was created
    std::string currentScene;

    engine::GameObject* CanvasTutorial1 = nullptr;
    engine::GameObject* CanvasMission = nullptr;
    Panel CanvasBegin, CanvasPirates1OpenCity, CanvasPirates2OpenMission, CanvasPirates3OpenMission,
        CanvasPirates4OpenMission, CanvasPirates5OpenMission, CanvasPirates6OpenCinema, CanvasPirates7OpenCinema,
        CanvasPirates8Final;
    engine::Button* btnBeginTutorialPirates = nullptr;
    engine::Button* btnSkipTutorial = nullptr;

    engine::GameObject* GO = nullptr;  // what the camera was last moved over
    engine::Camera* goMainCamera = nullptr;
    engine::Camera* goCinemaCamera = nullptr;
    engine::Camera* goCinemaSkybox = nullptr;  // a camera's sky is its own setting
    std::string sk;                            // the main camera's sky material
    engine::Text* txtLeftText1 = nullptr;
    engine::Text* txtLeftText2 = nullptr;
    engine::Text* txtLeftText3 = nullptr;

    std::string s_id, s_level, s_gomap, s_scene, s_xmlfile, s_sound, s_name, s_text;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The ten buttons.
    void SkipTutorial();
    void BeginTutorial();
    void OpenCity();
    void OpenMissionList();
    void OpenMission1();
    void OpenMission2();
    void OpenMission3();
    void OpenCinema1();
    void OpenCinema2();
    void CloseTutorial();
    void OnDestroy() override;

    // The final panel's text of that name in the player's language; the
    // previous result when the table has no such entry.
    std::string GetPirates8FinalText(const std::string& name);

private:
    void StartOnMap();
    void StartInCity();
    void StartInArena();
    void ReloadWithLanguage();
    void RestartFromMenu();

    // Finds the panel's objects and, when the step has one, loads its picture
    // from "XML_Store/XML_tutorial/<folder>/<langfile>" onto imgText.
    Panel FindPanel(const std::string& name, const std::string& buttonName, const char* pictureFolder);
    engine::Button* FindButton(const std::string& path);
    void LoadPicture(engine::Image* image, const std::string& folder);
    static void SetCanvas(const Panel& p, bool on);
    static void SetImage(const Panel& p, bool on);
    static void ShowPanel(const Panel& p);
    static void HidePanel(const Panel& p);
    static void Wire(engine::Button* button, void (tutorialOpenCity::*handler)(), tutorialOpenCity* self);

    void ReadProgress();
    // The first mission's target was beaten (a replay of the tutorial).
    static bool FirstMissionWon();
    engine::Camera* MainCamera() const;
    void MoveCameraOver(engine::GameObject* go);
    void FindCinemaCamera();
    void SetListener(engine::Camera* cam, bool on) const;
    void GetSceneName(const std::string& gomap);
    static bool Showing(const Panel& p);
    // Holds the arena battle while a panel of its stage is shown.
    void HoldBattle();
    bool holdingBattle_ = false;  // this component stopped game time
};
