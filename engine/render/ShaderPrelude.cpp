#include "engine/render/ShaderPrelude.h"

namespace engine {

const std::string& ShaderPrelude() {
#ifdef __EMSCRIPTEN__
    // ES has no default float precision in fragment shaders; the sea and the
    // lighting need full precision on phones too.
    static const std::string prelude =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "precision highp samplerCube;\n";
#else
    static const std::string prelude = "#version 330 core\n";
#endif
    return prelude;
}

std::string WithShaderPrelude(const std::string& source) {
#ifndef __EMSCRIPTEN__
    // A desktop compiles a source that names its own version as it is.
    if (source.find("#version") != std::string::npos) return source;
#endif
    size_t start = source.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
        size_t end = source.find('\n', start);
        return ShaderPrelude() + (end == std::string::npos ? std::string() : source.substr(end + 1));
    }
    return ShaderPrelude() + source;
}

}  // namespace engine
