#pragma once
// Panels that show stored values and can be asked to show them again. The
// first start and the settings reset call these on the scene's panels; a
// panel that has not started yet ignores the request and shows the stored
// values when it starts.

class StatusPanel {
public:
    virtual ~StatusPanel() = default;
    virtual void GetPlayerUIData() = 0;
    virtual void SetScoreBar() = 0;
    // The full refresh, after money changed elsewhere (a video paid out).
    virtual void RefreshStatus() {
        GetPlayerUIData();
        SetScoreBar();
    }
};

class FleetList {
public:
    virtual ~FleetList() = default;
    virtual void RefreshFleet() = 0;
};

class GoodsList {
public:
    virtual ~GoodsList() = default;
    virtual void RefreshGoods() = 0;
};

// A panel that, for now, wants the back key (Escape, B) for itself: the back
// key then leaves the panel open. The controls panel waiting for a key gives
// the wait up on it.
class BackKeyHolder {
public:
    virtual ~BackKeyHolder() = default;
    virtual bool HoldsBackKey() const = 0;
};

// Finds the panel interface on the object at path; nullptr when either is
// missing. A component switched off takes no requests.
template <class T> T* FindPanel(const char* path);

#include "engine/scene/Component.h"

template <class T> T* FindPanel(const char* path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled) return t;
    return nullptr;
}
