#pragma once
#include "engine/Engine.h"

// What the three button-steered ships share (MovePlayer, MovePlayer1,
// MovePlayerv05092018): the "Go Left", "Go Right" and "Stop" buttons of the
// GUI pass, the movement step that sails along the heading sector, the
// levelling step and the stop on land. Each variant says where its buttons
// are, at what speed it sails and in which step it moves.
//
// A land contact (an object tagged "Terrain") stops the ship; 3 seconds after
// it has left the land a new turn sets it going again.
class ButtonSteering : public engine::Component {
public:
    int buttonWidth = 0, buttonHeight = 0;
    float speed = 0.0f;       // current speed
    float speedRot = 15.0f;   // degrees a turn button turns
    bool collided = false, moved = false;
    float tTime1 = 0.0f;      // cool-down after land, seconds
    float playerRotation = 0.0f;
    engine::Vector3 dirPlayer{0, 0, 0};
    float posX = 0, posY = 0, posZ = 0, rotX = 0, rotY = 0, rotZ = 0;

    static constexpr float kLandCoolDown = 3.0f;
    static constexpr const char* kLandTag = "Terrain";

    void Start() override;
    void OnGUI() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;

    // The ship's rotation about the vertical axis, 0 to 360 degrees.
    float Heading() const;

    struct Buttons {
        engine::Rect left, right, stop;  // GUI pixels, origin top left
    };
    virtual Buttons ButtonRects() const = 0;

protected:
    // The speed a turn sets the ship going at.
    virtual float MovingSpeed() const = 0;
    // Freeze the body's rotation when it runs onto land.
    virtual bool FreezesOnLand() const { return true; }

    // One movement step over `elapsed` seconds.
    void MoveStep(float elapsed);
    // Upright at sea level: no pitch or roll, y = 0.
    void LevelStep();
    // Keeps the land stop in force while the contact lasts (once a physics step).
    void LandStep();

    engine::Rigidbody* body = nullptr;

private:
    void TouchLand();
    void SetRotationFrozen(bool frozen);
    int landContacts_ = 0;
};
