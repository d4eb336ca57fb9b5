#include "engine/render/Model.h"

#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/render/GltfCheck.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct CacheSlot {
    std::map<std::string, std::shared_ptr<Model>> entries;
};
std::map<std::string, std::shared_ptr<Model>>& Cache() { return Context::Get().State<CacheSlot>().entries; }

// The reader opens files through this: each one, the model's own file first,
// is read whole once, only when it is a regular file under the content root
// (links resolved) and under the size cap, and served from memory, so no read
// of the reader can wait on a FIFO or a device or leave the content.
class ContentIOSystem : public Assimp::IOSystem {
public:
    bool Exists(const char* file) const override { return Bytes(file) != nullptr; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode) override {
        if (!mode || std::strchr(mode, 'w') || std::strchr(mode, 'a')) return nullptr;
        const std::string* bytes = Bytes(file);
        if (!bytes) return nullptr;
        return new Assimp::MemoryIOStream(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    }
    void Close(Assimp::IOStream* stream) override { delete stream; }
    // The file's bytes (read now or before); nullptr when it cannot be used.
    const std::string* Bytes(const std::string& file) const {
        std::string key = Key(file);
        if (auto it = files_.find(key); it != files_.end()) return it->second ? &*it->second : nullptr;
        auto& slot = files_[key];
        std::error_code ec;
        if (fs::is_regular_file(key, ec)) slot = Resources::ReadContentFile(key, GltfCheck::kMaxBytes);
        return slot ? &*slot : nullptr;
    }

private:
    static std::string Key(const std::string& file) {
        std::error_code ec;
        fs::path abs = fs::absolute(file, ec);
        return (ec ? fs::path(file) : abs).lexically_normal().string();
    }
    mutable std::map<std::string, std::optional<std::string>> files_;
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

std::shared_ptr<Model> Read(const fs::path& file, const std::string& source) {
    auto* io = new ContentIOSystem();
    Assimp::Importer importer;
    importer.SetIOHandler(io);  // the importer owns it
    // The file is looked over before the reader sees it: the reader trusts
    // sizes and node lists, and a small file could make it allocate gigabytes
    // or recurse until the stack runs out.
    const std::string* bytes = io->Bytes(file.string());
    if (!bytes) {
        Log::Error("model \"" + source + "\" cannot be read: not a regular file of the content, or too large");
        return nullptr;
    }
    const fs::path folder = file.parent_path();
    std::string refused = GltfCheck::Check(*bytes, [&](const std::string& uri) -> std::optional<std::string> {
        const std::string* b = io->Bytes((folder / uri).string());
        return b ? std::optional<std::string>(*b) : std::nullopt;
    });
    if (!refused.empty()) {
        Log::Error("model \"" + source + "\" cannot be read: " + refused);
        return nullptr;
    }
    const aiScene* scene = importer.ReadFile(
        file.string(), aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_ValidateDataStructure);
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
        std::string why = importer.GetErrorString();
        Log::Error("model \"" + source + "\" cannot be read" + (why.empty() ? "" : ": " + why));
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    model->path = source;
    bool any = false;
    // Walks the node tree without recursion, baking each node's transform into
    // its meshes; each node once, and no deeper than the check allowed (the
    // reader adds a root of its own).
    std::vector<std::pair<const aiNode*, aiMatrix4x4>> pending{{scene->mRootNode, aiMatrix4x4()}};
    std::vector<const aiNode*> seen;
    long vertices = 0;
    while (!pending.empty()) {
        auto [node, parent] = pending.back();
        pending.pop_back();
        if (std::find(seen.begin(), seen.end(), node) != seen.end() ||
            seen.size() > size_t(GltfCheck::kMaxNodes) + 1) {
            Log::Error("model \"" + source + "\" cannot be read: its nodes are not a tree");
            return nullptr;
        }
        seen.push_back(node);
        aiMatrix4x4 world = parent * node->mTransformation;
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            if (node->mMeshes[i] >= scene->mNumMeshes) continue;
            const aiMesh* src = scene->mMeshes[node->mMeshes[i]];
            if (!(src->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
            vertices += src->mNumVertices;
            if (vertices > GltfCheck::kMaxVertices) {
                Log::Error("model \"" + source + "\" cannot be read: more than " + std::to_string(GltfCheck::kMaxVertices) +
                           " vertices");
                return nullptr;
            }
            Model::Part part;
            part.mesh = ToMesh(src, world);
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
        // Children in reverse, so parts keep the file's order.
        for (unsigned i = node->mNumChildren; i-- > 0;) pending.push_back({node->mChildren[i], world});
    }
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
        // A file that is there but refused (a FIFO, a link out) has said so.
        auto present = [&](const char* ext) {
            std::error_code ec;
            return fs::exists(fs::symlink_status(Resources::ContentRoot() / (path + ext), ec));
        };
        auto file = Resources::Find(path, ".glb");
        if (!file && !present(".glb")) file = Resources::Find(path, ".gltf");
        if (file) m = Read(*file, path);
        else if (!present(".glb") && !present(".gltf")) Log::Error("missing model \"" + path + "\"");
    }
    cache[path] = m;  // one log line per model, not per object or frame
    return m;
}

// Models still in use stay alive through their shared pointers; later loads read the files again,
// earlier failures included.
void Model::ClearCache() { Cache().clear(); }

}  // namespace engine
