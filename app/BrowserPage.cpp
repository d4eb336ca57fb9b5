// What the browser page asks of the game itself (a WebAssembly build only).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "core/LocalizedTable.h"
#include "engine/core/DataError.h"

extern "C" {

// The hint the page shows on a portrait screen, in the player's language
// (the UI table's "TurnPhone"); English until a language has been chosen.
EMSCRIPTEN_KEEPALIVE const char* galleys_portrait_hint() {
    static std::string text;
    text = "Turn your phone sideways to play";
    try {
        LocalizedTable loc;
        loc.ReadLangfile();
        if (!loc.langfile().empty()) text = loc.TextOr(TextTables::UI, "TurnPhone", text);
    } catch (const engine::DataError&) {
        // A table that cannot be read keeps the English text.
    }
    return text.c_str();
}

}  // extern "C"
#endif
