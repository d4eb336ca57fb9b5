#pragma once
// Pointer event data and the handler interfaces the EventSystem routes to.
// A component implements the interfaces it cares about; an event goes to the
// nearest object, from the hit object up through its parents, with a handler.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};       // screen pixels, origin bottom left
    Vector2 delta{0, 0};          // since the last frame
    Vector2 pressPosition{0, 0};
    GameObject* pointerEnter = nullptr;    // what the pointer is over now
    GameObject* pointerPress = nullptr;    // what took the press (click target)
    GameObject* pointerDrag = nullptr;     // what takes the drag
    GameObject* rawPointerPress = nullptr; // the object hit at the press
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
