#pragma once
// Every shader is written once, in GLSL 330 core. What a GPU compiles is that
// source with this build's prelude in place of its #version line: "#version
// 330 core" on a desktop, "#version 300 es" with default precisions for WebGL 2.
#include <string>

namespace engine {

// "#version 330 core\n" or "#version 300 es\nprecision highp float;...".
const std::string& ShaderPrelude();
// The source under the prelude: in a browser its leading "#version ..." line is
// replaced; on a desktop a source that names its own version is left as it is.
std::string WithShaderPrelude(const std::string& source);

}  // namespace engine
