#pragma once
#include <string>

#include "engine/Engine.h"

// Labels Memphis on the strategic map in the device language.
class LocaleGUICities : public engine::Component {
public:
    std::string translated_app_name;
    std::string sMemphis;

    void Start() override;
};
