#pragma once
// A value between minValue and maxValue set by pressing or dragging along the
// slider's rectangle (its "Fill Area" / handle are optional children). With
// wholeNumbers the value is rounded. onValueChanged(value) runs on every change.
//
// Scene settings: Selectable's, "minValue" (0), "maxValue" (1), "value" (0),
// "wholeNumbers" bool, "direction" "LeftToRight" | "RightToLeft" | "BottomToTop" |
// "TopToBottom", "fillRect" child path (default "Fill Area/Fill" when present),
// "handleRect" child path (default "Handle Slide Area/Handle" when present).
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    UIEvent<float> onValueChanged;

    void Awake() override;
    void Deserialize(const Settings& s) override;

    float value() const { return value_; }
    void SetValue(float v);                 // clamped (and rounded); notifies when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);
    float value_ = 0.0f;
    std::string fillPath_, handlePath_;
};

}  // namespace engine
