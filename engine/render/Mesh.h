#pragma once
// Triangle geometry for MeshFilter / MeshRenderer: positions, normals, uv,
// colours, and triangles as index triples. Any attribute may change every
// frame (the sea rewrites positions and normals each frame); the renderer
// uploads only what changed since it last drew the mesh.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Axis-aligned box.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi);
    void Encapsulate(const Vector3& point);
    // The box around this one after transforming it by m.
    Bounds Transformed(const Matrix4x4& m) const;
};

class Mesh {
public:
    enum Attribute { Positions, Normals, UVs, Colors, Indices, AttributeCount };

    Mesh() = default;
    ~Mesh();
    // A copy shares no GPU buffers with the original.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setters copy into the mesh's own arrays (no reallocation when the size
    // stays the same) and mark the attribute for upload.
    void SetVertices(const std::vector<Vector3>& v) { Assign(vertices_, v.data(), v.size(), Positions); }
    void SetVertices(const Vector3* v, size_t n) { Assign(vertices_, v, n, Positions); }
    void SetNormals(const std::vector<Vector3>& v) { Assign(normals_, v.data(), v.size(), Normals); }
    void SetNormals(const Vector3* v, size_t n) { Assign(normals_, v, n, Normals); }
    void SetUV(const std::vector<Vector2>& v) { Assign(uv_, v.data(), v.size(), UVs); }
    void SetColors(const std::vector<Color>& v) { Assign(colors_, v.data(), v.size(), Colors); }
    void SetTriangles(const std::vector<uint32_t>& t) { Assign(triangles_, t.data(), t.size(), Indices); }
    void SetTriangles(const std::vector<int>& t);
    void Clear();

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    // Changes of the attribute so far; the renderer compares with what it uploaded.
    unsigned revision(Attribute a) const { return revision_[a]; }
    // Marks an attribute as changed after writing through a pointer kept elsewhere.
    void MarkChanged(Attribute a) { ++revision_[a]; }

    // Renderer-owned GPU copy (see engine/render/GpuObjects.h).
    struct GpuState {
        unsigned context = 0;
        unsigned vao = 0;
        unsigned buffers[AttributeCount] = {};
        unsigned uploaded[AttributeCount] = {};  // revision in each buffer
        size_t capacity[AttributeCount] = {};    // bytes allocated in each buffer
        // Whether every index is below the vertex count, checked for these revisions.
        unsigned checkedIndices = 0;
        size_t checkedVertexCount = 0;
        bool indicesValid = false;
    };
    mutable GpuState gpu;

    // Simple shapes, centred on the origin.
    static std::shared_ptr<Mesh> Cube(float size = 1.0f);
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);  // in the x-y plane, facing -z
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 10);      // in the x-z plane, facing +y
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 16, int segments = 24);
    // "Cube", "Quad", "Plane", "Sphere"; nullptr for another name.
    static std::shared_ptr<Mesh> Primitive(const std::string& name);

private:
    template <class T> void Assign(std::vector<T>& dst, const T* src, size_t n, Attribute a) {
        dst.assign(src, src + n);
        ++revision_[a];
    }
    void ReleaseGpu();

    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    unsigned revision_[AttributeCount] = {1, 1, 1, 1, 1};
};

}  // namespace engine
