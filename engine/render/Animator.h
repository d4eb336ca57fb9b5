#pragma once
// A small animation: named float properties that triggers move to a target
// value over a duration. Loaded from "<path>.anim.json":
//   {"properties": {"alpha": 0}, "triggers": {"FadeOut": {"property": "alpha", "to": 1, "duration": 1}}}
#include <map>
#include <memory>
#include <string>

namespace engine {

class Animator {
public:
    // nullptr (and a log line) when the animation is missing or broken.
    static std::shared_ptr<Animator> Load(const std::string& path);

    // Starts the trigger's motion; an unknown trigger is logged and ignored.
    void SetTrigger(const std::string& name);
    void Advance(float dt);
    float Get(const std::string& property) const;
    const std::string& lastTrigger() const { return lastTrigger_; }
    int triggerCount() const { return triggerCount_; }

private:
    struct Motion {
        std::string property;
        float to = 0, duration = 0;
    };
    struct Running {
        std::string property;
        float from = 0, to = 0, duration = 0, elapsed = 0;
    };
    std::map<std::string, float> values_;
    std::map<std::string, Motion> triggers_;
    std::map<std::string, Running> running_;
    std::string path_, lastTrigger_;
    int triggerCount_ = 0;
};

}  // namespace engine
