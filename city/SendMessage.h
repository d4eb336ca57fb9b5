#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "core/MessageBox.h"
#include "engine/Engine.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

// The message box "CanvasMessage": a picture and a localized notice, shown on
// request of the map. Opening it stops map dragging (except for battle notices).
class SendMessage : public engine::Component, public MessageBox {
public:
    engine::Text* tx = nullptr;     // "Panel/Panel/Image/Text"
    engine::Image* img = nullptr;   // the picture of "Panel/Panel"
    engine::GameObject* CanvasMessage = nullptr;

    static inline const std::string kPictureFolder = "Canvas/Message/ico/";

    void Start() override;

    void OpenMessage(const std::string& img_name, const std::string& s) override;
    void OpenMessage1(const std::string& img_name, const std::string& s);
    // Leaves map dragging as it is.
    void OpenMessageBattle(const std::string& img_name, const std::string& s);
    // The text is followed directly by the level.
    void OpenMessageCityLevel(const std::string& img_name, const std::string& s, int32_t i_city_level) override;

    const std::string& s_langfile() const { return loc_.langfile(); }
    const std::string& s_text() const { return loc_.last(); }

private:
    void Open(const std::string& img_name, const std::string& s, const std::string& suffix, bool stopDragging);
    LocalizedTable loc_;
};
