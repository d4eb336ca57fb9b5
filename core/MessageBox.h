#pragma once
// The scene's message box ("CanvasMessage"), for the map and city components
// that tell the player something. The box itself is a city menu component;
// the others reach it through this interface.
#include <cstdint>
#include <string>

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows the picture and the localized notice `s`; stops map dragging.
    virtual void OpenMessage(const std::string& img_name, const std::string& s) = 0;
    // The same, the text followed directly by the level.
    virtual void OpenMessageCityLevel(const std::string& img_name, const std::string& s, int32_t i_city_level) = 0;

    static constexpr const char* kObject = "CanvasMessage";
    // The message box of the scene; nullptr, with an error line naming the
    // caller, when the scene has none.
    static MessageBox* InScene(const std::string& caller);
};
