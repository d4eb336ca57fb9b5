#pragma once
// Pictures to GL textures: uploaded when new to the context or changed since.
#include "engine/render/GLApi.h"

#include <string>

namespace engine {

class Texture;

namespace rendergl {

// The texture's GL name in the current context, uploading it when needed;
// no picture draws white. 0 when there is no context.
GLuint TextureName(const Texture* t);

// A drawing fault said once, not every frame.
void WarnOnce(const std::string& message);

}  // namespace rendergl
}  // namespace engine
