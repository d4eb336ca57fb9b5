#pragma once
// A hit effect's life: the effect object goes after 5 seconds, its root after 7.
#include "engine/Engine.h"

class DestroyExplosion : public engine::Component {
public:
    void Start() override;
};
