// One frame, in order:
//  1 gather input; 2 pending Starts; 3 fixed steps (FixedUpdate of all, physics
//  step, contact reports); 4 pending Starts; 5 Update; 6 delayed calls;
//  7 pending Starts; 8 LateUpdate; 9 render; 10 GUI pass; 11 destruction due;
//  12 a requested scene load: unload, create, Awake all (Starts run next frame).
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr int kMaxFixedStepsPerFrame = 10;  // a long hitch must not spiral
}

void Runtime::FixedSteps() {
    fixedAccumulator_ += Time::deltaTime;
    int steps = 0;
    const float frameDelta = Time::deltaTime;
    while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0.0f) {
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;
            break;
        }
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        scene_->ForEachActive([](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
        for (auto& s : services_) s->FixedStep(Time::fixedDeltaTime);
    }
    Time::deltaTime = frameDelta;
}

void Runtime::StepFrame(float unscaledDt) {
    ++frame_;
    Time::frameCount = frame_;
    Time::unscaledDeltaTime = unscaledDt;
    Time::deltaTime = unscaledDt * Time::timeScale;
    Time::unscaledTime += unscaledDt;
    Time::realtimeSinceStartup += unscaledDt;
    Time::time += Time::deltaTime;

    Input::BeginFrame();                                                         // 1
    for (auto& s : services_) s->BeginFrame();  // event routing sees this frame's input
    scene_->RunPendingStarts();                                                  // 2
    FixedSteps();                                                                // 3
    scene_->RunPendingStarts();                                                  // 4
    scene_->ForEachActive([](Component* c) { c->Update(); }, "Update");          // 5
    scene_->RunTimers();                                                         // 6
    scene_->RunPendingStarts();                                                  // 7
    scene_->ForEachActive([](Component* c) { c->LateUpdate(); }, "LateUpdate");  // 8
    for (auto& s : services_) s->AfterUpdate();
    for (auto& s : services_) s->Render();                                       // 9
    if (onRender) onRender();
    for (auto& s : services_) s->GuiBegin();                                     // 10
    scene_->ForEachActive([](Component* c) { c->OnGUI(); }, "OnGUI");
    for (auto& s : services_) s->GuiEnd();
    scene_->ProcessDestroyed();                                                  // 11
    for (auto& s : services_) s->EndFrame();
    if (!pendingLoad_.empty()) PerformLoad(pendingLoad_);                        // 12
}

}  // namespace engine
