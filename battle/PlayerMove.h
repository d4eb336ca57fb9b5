#pragma once
// The player's ship handling. "3_BattleScene": the ship holds a lane centre and
// the left and right buttons side-step it 19 units out, pause 3 seconds and
// bring it back. Arena and corsair battles: it sails forward at its record
// speed, turns back towards the middle outside the field, and stops, levels
// and reverses after collisions. Every battle: the cinema button toggles
// between the main camera and the camera riding on bow weapon 1.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

class PlayerMove : public engine::Component {
public:
    static constexpr const char* kCanvas = "CanvasUISceneBattle";
    static constexpr const char* kBtnLeft = "Panel/ScrollViewBottom/Viewport/Content/ImagePrefab1/btnLeft";
    static constexpr const char* kBtnRight = "Panel/ScrollViewBottom/Viewport/Content/ImagePrefab2/btnRight";
    static constexpr const char* kBtnCinema = "Panel/ScrollViewLeft/Viewport/Content/ImagePrefab/btnCinema";

    engine::Vector3 poszero{-11, 1, -24};
    engine::Vector3 posleft{-30, 1, -24};
    engine::Vector3 posright{8, 1, -24};
    float X1 = -430, X2 = 430, Z1 = -546, Z2 = 490;
    float X = 0, Z = 0;
    float speed = 0;
    float rotY = 0;
    float tTime = 0;
    float colTime = 0;
    bool collided = false;
    bool moveleft = false, moveleftback = false, moveright = false, moverightback = false;
    bool buttonActive = false;
    bool cinemaCam = true;
    engine::Camera* goMainCamera = nullptr;
    engine::Camera* goCinemaCamera = nullptr;
    engine::Camera* goCinemaSkybox = nullptr;  // the cinema camera's sky is its own camera setting
    std::string sk;
    engine::Handle<engine::GameObject> target;
    std::string s_audio_mute;
    std::string currScene;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void Deserialize(const engine::Settings& s) override;
    void OnDestroy() override;

    engine::GameObject* FindClosestEnemy(float min, float max);

    // The button handlers, as the battle screen calls them.
    void MoveLeft();
    void MoveRight();
    void ToggleCamera();

private:
    void SideStep(bool& out, bool& back, const engine::Vector3& side);
    void SetListener(engine::Camera* cam, bool on);
    engine::Button* FindButton(engine::GameObject* canvas, const char* path);
    // The battle screen outlives a ship that has sunk: its handlers go with the ship.
    void Listen(engine::Button* b, std::function<void()> fn);
    std::vector<std::pair<engine::Button*, int>> listeners_;
};
