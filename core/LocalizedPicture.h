#pragma once
#include <string>

#include "engine/Engine.h"

// A picture with words drawn into it, shown in the chosen language: when it
// starts it loads `folder` + "langfile" onto the object's UI image (or sprite).
// Without that picture it keeps the one the content gave it.
//
// Scene settings: "folder" (picture path prefix, "langfile" follows directly).
class LocalizedPicture : public engine::Component {
public:
    std::string folder;
    std::string s_langfile;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
};
