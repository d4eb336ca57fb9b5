/*
 * Reads model files through Assimp and flattens their node tree into a list of parts in model
 * space. Load checks the cache and the path, finds the file and calls Read, which imports the
 * scene, turns each triangle mesh into a Mesh with ToMesh and computes the overall box. Failures
 * are cached as null just like results. The imported scene lives only as long as the importer
 * inside Read, so everything kept is copied out of it.
 */
#include "engine/render/Model.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <filesystem>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct CacheSlot {
    std::map<std::string, std::shared_ptr<Model>> entries;
};
std::map<std::string, std::shared_ptr<Model>>& Cache() { return Context::Get().State<CacheSlot>().entries; }

// The reader opens files the model names (external buffers) through this:
// nothing outside the folder it was given is opened. The test is on the path's
// text, as for every resource path, so a content folder may hold links.
class FencedIOSystem : public Assimp::DefaultIOSystem {
public:
    // The root is normalized in the same way as the names tested later, since Inside compares the
    // two element by element.
    explicit FencedIOSystem(const fs::path& root) : root_(Normal(root)) {}
    bool Exists(const char* file) const override { return Inside(file) && DefaultIOSystem::Exists(file); }
    Assimp::IOStream* Open(const char* file, const char* mode) override {
        if (!Inside(file)) return nullptr;
        return DefaultIOSystem::Open(file, mode);
    }

private:
    // Relative names are taken from the working directory, and "." and ".." are resolved in the
    // text before any comparison.
    static fs::path Normal(const fs::path& p) {
        std::error_code ec;
        fs::path abs = fs::absolute(p, ec);
        return (ec ? p : abs).lexically_normal();
    }
    bool Inside(const char* file) const {
        // With root /data, /data/ship/hull.bin becomes ship/hull.bin and passes, while
        // /data/../other/x becomes ../other/x and is refused. The result is empty when no relative
        // path exists, as between two drives.
        auto rel = Normal(file).lexically_relative(root_);
        return !rel.empty() && *rel.begin() != "..";
    }
    fs::path root_;
};

Color BaseColor(const aiMaterial* m) {
    aiColor4D c(1, 1, 1, 1);
    // The diffuse colour stands in for materials without a base colour; with neither, the part
    // stays white.
    if (m->Get(AI_MATKEY_BASE_COLOR, c) != AI_SUCCESS) m->Get(AI_MATKEY_COLOR_DIFFUSE, c);
    return {c.r, c.g, c.b, c.a};
}

std::shared_ptr<Mesh> ToMesh(const aiMesh* src, const aiMatrix4x4& toModel) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = src->mName.C_Str();
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. With x
    // doubled, normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the surface
    // direction (1, -1, 0), which is now (2, -1, 0).
    aiMatrix3x3 normalMatrix = aiMatrix3x3(toModel);
    normalMatrix.Inverse().Transpose();
    std::vector<Vector3> pos(src->mNumVertices), nrm;
    for (unsigned i = 0; i < src->mNumVertices; ++i) {
        aiVector3D p = toModel * src->mVertices[i];
        pos[i] = {p.x, p.y, p.z};
    }
    if (src->HasNormals()) {
        nrm.resize(src->mNumVertices);
        for (unsigned i = 0; i < src->mNumVertices; ++i) {
            aiVector3D n = (normalMatrix * src->mNormals[i]).NormalizeSafe();
            nrm[i] = {n.x, n.y, n.z};
        }
    }
    std::vector<uint32_t> tri;
    tri.reserve(src->mNumFaces * 3);
    for (unsigned f = 0; f < src->mNumFaces; ++f) {
        const aiFace& face = src->mFaces[f];
        if (face.mNumIndices != 3) continue;  // points and lines are not drawn
        tri.insert(tri.end(), face.mIndices, face.mIndices + 3);
    }
    mesh->SetVertices(pos);
    mesh->SetTriangles(tri);
    // RecalculateNormals works from the mesh's own positions and triangles, so both must be set
    // before this.
    if (nrm.empty()) mesh->RecalculateNormals();
    else mesh->SetNormals(nrm);
    // Only the first colour set is used; without one the mesh's colour array stays empty.
    if (src->HasVertexColors(0)) {
        std::vector<Color> col(src->mNumVertices);
        for (unsigned i = 0; i < src->mNumVertices; ++i) {
            const aiColor4D& c = src->mColors[0][i];
            col[i] = {c.r, c.g, c.b, c.a};
        }
        mesh->SetColors(col);
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Model> Read(const fs::path& file, const std::string& source, const fs::path& root) {
    Assimp::Importer importer;
    importer.SetIOHandler(new FencedIOSystem(root));  // the importer owns it
    const aiScene* scene = importer.ReadFile(
        file.string(), aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_ValidateDataStructure);
    // A scene can come back non-null and still be incomplete, so the flag and the root node are
    // tested too.
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
        std::string why = importer.GetErrorString();
        Log::Error("model \"" + source + "\" cannot be read" + (why.empty() ? "" : ": " + why));
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    model->path = source;
    bool any = false;
    // Walks the node tree, baking each node's transform into its meshes.
    auto visit = [&](auto&& self, const aiNode* node, const aiMatrix4x4& parent) -> void {
        // The node's own transform applies first, then its parents'. A mesh used by two nodes
        // becomes two parts of the same name, each with its own baked copy.
        aiMatrix4x4 world = parent * node->mTransformation;
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            const aiMesh* src = scene->mMeshes[node->mMeshes[i]];
            if (!(src->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
            Model::Part part;
            part.mesh = ToMesh(src, world);
            // The type test above covers the mesh as a whole; this one drops a mesh from which no
            // triangle was actually taken.
            if (part.mesh->triangles().empty()) continue;
            part.name = part.mesh->name;
            if (src->mMaterialIndex < scene->mNumMaterials) {
                const aiMaterial* m = scene->mMaterials[src->mMaterialIndex];
                part.color = BaseColor(m);
                int twoSided = 0;
                if (m->Get(AI_MATKEY_TWOSIDED, twoSided) == AI_SUCCESS) part.doubleSided = twoSided != 0;
            }
            any = true;
            model->parts.push_back(std::move(part));
        }
        for (unsigned i = 0; i < node->mNumChildren; ++i) self(self, node->mChildren[i], world);
    };
    visit(visit, scene->mRootNode, aiMatrix4x4());
    if (!any) {
        Log::Error("model \"" + source + "\" has no triangles to draw");
        return nullptr;
    }
    model->RecalculateBounds();
    return model;
}

}  // namespace

// Returns the first match when names repeat. The pointer leads into parts, so adding or removing
// parts can invalidate it.
const Model::Part* Model::Find(const std::string& partName) const {
    for (const Part& p : parts)
        if (p.name == partName) return &p;
    return nullptr;
}

void Model::RecalculateBounds() {
    bounds_ = Bounds{};
    for (size_t i = 0; i < parts.size(); ++i) {
        const Bounds& b = parts[i].mesh->bounds();
        // The first part sets the box outright; encapsulating it into the default box would pull
        // in the origin, so a part from 5 to 7 would give 0 to 7. Every part must have a mesh
        // here.
        if (i == 0) {
            bounds_.SetMinMax(b.min(), b.max());
        } else {
            bounds_.Encapsulate(b.min());
            bounds_.Encapsulate(b.max());
        }
    }
}

std::shared_ptr<Model> Model::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Model> m;
    if (Resources::IsSafePath(path)) {  // an unsafe path is logged there
        auto file = Resources::Find(path, ".glb");
        // The .glb file wins when both exist.
        if (!file) file = Resources::Find(path, ".gltf");
        if (!file) Log::Error("missing model \"" + path + "\"");
        else m = Read(*file, path, Resources::ContentRoot());
    }
    cache[path] = m;  // one log line per model, not per object or frame
    return m;
}

// Models still in use stay alive through their shared pointers; later loads read the files again,
// earlier failures included.
void Model::ClearCache() { Cache().clear(); }

}  // namespace engine
