#pragma once
// The last seconds of a battle. When one side has no ship left the battle
// goes on for kDelay seconds of game time, so the last ship is seen going
// down, before the outcome is acted on (the city loads or the result panel
// opens). Under the result panel the battle then stands still and its
// controls are hidden, until the panel leaves the scene.
class BattleEnding {
public:
    static constexpr float kDelay = 2.5f;

    // Notes an outcome seen this frame; the first one starts the count.
    void Seen(bool victory, bool defeat);
    // Counts down; true once, in the frame the outcome is due.
    bool Due(float dt);
    bool running() const { return started_ && !done_; }
    bool victory() const { return victory_; }
    bool defeat() const { return defeat_; }
    float left() const { return left_; }

    // The result panel is up: game time stops and the steering, fire and
    // camera controls (and their keys) go away; the pause button stays, for
    // fighting again or leaving.
    static void FreezeUnderPanel();
    // Once a frame: keeps game time stopped while frozen.
    static void HoldFrozen();
    // Game time runs again (the scene is being left).
    static void Thaw();

private:
    bool started_ = false, done_ = false;
    bool victory_ = false, defeat_ = false;
    float left_ = kDelay;
};
