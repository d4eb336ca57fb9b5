// Text layout over any bytes: the first two bytes choose the size, the anchor,
// the style and the wrapping width, the rest is the text (broken UTF-8, any
// mix of scripts and directions). It may draw "?" or nothing, never crash,
// hang or leak, and always gives four corners to every glyph it counts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetQuiet(true);
        engine::Resources::SetContentRoot(std::string(GALLEYS_SOURCE_DIR) + "/content");
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    engine::TextLayoutSettings st;
    st.fontSize = 6 + data[0] % 40;
    st.alignment = static_cast<engine::TextAnchor>(data[1] % 9);
    st.fontStyle = static_cast<engine::FontStyle>((data[1] >> 4) % 4);
    st.wrap = (data[0] & 0x80) != 0;
    st.rectSize = {static_cast<float>((data[1] >> 2) * 8), 60};
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const engine::TextLayoutResult r = engine::TextLayout::Layout(text, st);
    if (r.vertices.size() != static_cast<size_t>(r.glyphCount) * 4) std::abort();
    for (const auto& v : r.vertices)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) std::abort();
    const engine::Vector2 preferred = engine::TextLayout::PreferredSize(text, st);
    if (!std::isfinite(preferred.x) || preferred.x < 0) std::abort();
    return 0;
}
