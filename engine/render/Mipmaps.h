#pragma once
// The smaller levels of a picture, made on the CPU by a box filter: a
// software GL spends far longer when it makes them itself.
#include "engine/render/GLApi.h"

namespace engine {

class Texture;

namespace rendergl {

// Levels 1.. of an 8-bit picture into the bound texture, each halved from the
// one before; into fixed storage when `storage`, else level by level.
void UploadMipLevels(const Texture& t, GLenum internal, GLenum format, GLenum type, bool storage);

}  // namespace rendergl
}  // namespace engine
