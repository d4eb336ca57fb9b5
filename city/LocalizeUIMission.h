#pragma once
#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// The mission panel's Find button label.
class LocalizeUIMission : public engine::Component {
public:
    void Start() override;
    std::string LocalizeText(const std::string& s);

private:
    LocalizedTable loc_;
};
