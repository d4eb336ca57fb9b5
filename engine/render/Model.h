#pragma once
// A 3D model read from a glTF 2.0 file (".glb", else ".gltf") under the content
// root: one part per mesh of the file, each with its material's base colour,
// vertex colours when the file has them, and the node transforms baked in.
// Faces are taken as written: a triangle (a, b, c) faces where cross(b - a,
// c - a) points, as the engine's meshes do, so files are written in the
// engine's frame (y up, +z forward, +x right). Loading triangulates and adds
// smooth normals where the file has none.
//
// Load caches per path for the run, failures included: a missing file, an
// unsafe path or a file the reader refuses gives one log line naming the path
// and nullptr from then on. A file's own references (external buffers) must
// stay under the content root as well.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Model {
public:
    struct Part {
        std::string name;              // the mesh's name in the file
        std::shared_ptr<Mesh> mesh;
        Color color = Color::White();  // base colour of its material
        bool doubleSided = false;      // drawn from both sides (sails, flags)
    };

    std::string path;
    std::vector<Part> parts;
    // Box around every part, in the model's own space.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // The part of that name; nullptr when there is none.
    const Part* Find(const std::string& partName) const;

    static std::shared_ptr<Model> Load(const std::string& path);
    // Reads a model from a file path outside the resource rules (tools, tests);
    // nullptr and one log line when it cannot be read.
    static std::shared_ptr<Model> LoadFile(const std::string& file, const std::string& source);
    static void ClearCache();

private:
    Bounds bounds_;
};

}  // namespace engine
