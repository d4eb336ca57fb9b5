/*
 * Turns a pointer position or a number into value_ and shows it through the anchors of the fill
 * and the handle. Pointer events run through SetFromPointer, SetNormalizedValue and SetValue, so a
 * drag is clamped, rounded and notified like a call from code. The range and direction are public
 * fields that can change without a setter, so they are read afresh on each use.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

REGISTER_COMPONENT(Slider);

void Slider::Deserialize(const Settings& s) {
    Selectable::Deserialize(s);
    s.Read("minValue", minValue);
    s.Read("maxValue", maxValue);
    s.Read("wholeNumbers", wholeNumbers);
    s.Read("value", value_);
    s.Read("fillRect", fillPath_);
    s.Read("handleRect", handlePath_);
    std::string d = s.String("direction", "");
    if (d == "RightToLeft") direction = Direction::RightToLeft;
    else if (d == "BottomToTop") direction = Direction::BottomToTop;
    else if (d == "TopToBottom") direction = Direction::TopToBottom;
    else if (d == "LeftToRight") direction = Direction::LeftToRight;
}

void Slider::Awake() {
    auto find = [this](const std::string& path, const char* def) -> RectTransform* {
        // A missing default child is normal and stays silent; a path named in the scene gets a
        // warning.
        Transform* t = gameObject->transform->Find(path.empty() ? def : path);
        if (!t) {
            if (!path.empty()) Log::Warning("Slider on \"" + gameObject->Path() + "\": no child \"" + path + "\"");
            return nullptr;
        }
        return t->gameObject->GetComponent<RectTransform>();
    };
    if (!fillRect) fillRect = find(fillPath_, "Fill Area/Fill");
    if (!handleRect) handleRect = find(handlePath_, "Handle Slide Area/Handle");
    // Comes before Selectable::Awake, which looks for a graphic only while targetGraphic is null.
    if (!targetGraphic && handleRect) targetGraphic = handleRect->gameObject->GetComponent<Graphic>();
    Selectable::Awake();
    // Deserialize stored the scene value raw; it is limited here, without notifying.
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // Lets a range be given backwards, since std::clamp needs lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and as NaN never equals itself SetValue would then notify
    // on every call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// With a range of 10 to 20, t = 0.25 gives 12.5, or 13 with wholeNumbers.
void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float nv = Clamp(v);
    // Compared after clamping and rounding, so a drag within one whole step notifies nobody. The
    // visuals are still refreshed, as the range or direction may have changed.
    if (nv == value_) {
        UpdateVisuals();
        return;
    }
    value_ = nv;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
    // At t = 0.3 the fill spans 0 to 0.3 of its parent along the axis, or 0.7 to 1 when reversed.
    if (fillRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        if (reversed) mn[axis] = 1 - t;
        else mx[axis] = t;
        fillRect->anchorMin = mn;
        fillRect->anchorMax = mx;
    }
    if (handleRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Both anchors meet on the axis, so the handle sits at one point: 0.3, or 0.7 when
        // reversed.
        mn[axis] = mx[axis] = reversed ? 1 - t : t;
        handleRect->anchorMin = mn;
        handleRect->anchorMax = mx;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!IsInteractable()) return;
    // The track: the handle's slide area, else the fill area, else the slider itself.
    GameObject* track = gameObject;
    if (handleRect && handleRect->gameObject->transform->parent())
        track = handleRect->gameObject->transform->parent()->gameObject;
    else if (fillRect && fillRect->gameObject->transform->parent())
        track = fillRect->gameObject->transform->parent()->gameObject;
    Rect r = RectTransform::ScreenRectOf(track);
    int axis = (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
    float len = axis ? r.height : r.width;
    if (len <= 0) return;
    // A track at x = 100 and 200 wide, pressed at 150, gives 0.25, which becomes 0.75 for
    // RightToLeft.
    float t = ((axis ? screen.y - r.y : screen.x - r.x)) / len;
    t = std::clamp(t, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e) { SetFromPointer(e.position); }

void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace engine
