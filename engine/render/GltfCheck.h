#pragma once
// Looks a glTF 2.0 file over before the model reader sees it, so that a small
// hostile file cannot make it run out of memory, stack or time: a GLB whose
// chunks claim more than the file holds, JSON nested deeper than any model
// needs, a node graph that is not a tree (a node listed as a child twice, a
// loop, a scene root that is also a child), nodes nested too deep, more nodes
// or vertices than the caps, and accessors, views and buffers that claim more
// bytes than their buffer holds. Every test works on sizes the file states;
// nothing is allocated from a size before it has been checked.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class GltfCheck {
public:
    static constexpr size_t kMaxBytes = size_t(32) << 20;  // the file, and each buffer
    static constexpr int kMaxJsonDepth = 64;
    static constexpr int kMaxNodes = 1024;
    static constexpr int kMaxNodeDepth = 32;
    static constexpr long kMaxVertices = 1L << 18;  // every mesh as its nodes place it
    static constexpr long kMaxAccessorCount = 1L << 20;

    // Reads an external buffer by its URI (relative to the model's folder);
    // nothing when it cannot be read.
    using ReadBuffer = std::function<std::optional<std::string>(const std::string& uri)>;

    // "" when the file may be handed to the reader; otherwise why not, in a few words.
    static std::string Check(const std::string& bytes, const ReadBuffer& readBuffer);
};

}  // namespace engine
