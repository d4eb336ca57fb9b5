/*
 * Stores triangle geometry on the CPU side, computes normals and boxes from it and builds the
 * simple shapes. Each change to an attribute raises its revision, which is how the renderer learns
 * what to upload. Bounds have no revision and do not follow the vertices by themselves, so
 * RecalculateBounds has to run after the positions change. The shape builders fill local arrays,
 * pass them to the setters and finish with the bounds.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/GpuObjects.h"

namespace engine {

void Bounds::SetMinMax(const Vector3& lo, const Vector3& hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// The old box always counts, even a default one, which is a point at the origin: adding (5, 0, 0)
// to it gives a box from 0 to 5 in x, not a point at 5.
void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // Centre moves with the matrix; extents grow by the absolute rotation-scale part.
    Vector3 c = Vector3(m * Vector4(center, 1.0f));
    // Absolute values keep the extents positive whatever the rotation. A quarter turn about z
    // takes extents (1, 2, 3) to (2, 1, 3).
    Vector3 e{0, 0, 0};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

Mesh::~Mesh() { ReleaseGpu(); }

// The GPU state and revisions keep their initial values, 0 uploaded against revision 1, so the
// copy counts as not yet uploaded.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), uv_(o.uv_), colors_(o.colors_),
      triangles_(o.triangles_), bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    uv_ = o.uv_;
    colors_ = o.colors_;
    triangles_ = o.triangles_;
    bounds_ = o.bounds_;
    // This mesh keeps its GPU buffers, so its own counters must move on. Taking over the other
    // mesh's numbers could hit the uploaded one, say 3 and 3, and the new data would look
    // unchanged.
    for (unsigned& r : revision_) ++r;
    return *this;
}

void Mesh::ReleaseGpu() {
    gpu::Release(gpu::Kind::VertexArray, gpu.vao, gpu.context);
    for (unsigned b : gpu.buffers) gpu::Release(gpu::Kind::Buffer, b, gpu.context);
    // Forgetting the handles after queuing them keeps them from being released a second time.
    gpu = GpuState{};
}

void Mesh::SetTriangles(const std::vector<int>& t) {
    triangles_.resize(t.size());
    // Negative indices become 0; a plain cast would turn -1 into 4294967295.
    for (size_t i = 0; i < t.size(); ++i) triangles_[i] = static_cast<uint32_t>(std::max(0, t[i]));
    ++revision_[Indices];
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    for (unsigned& r : revision_) ++r;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3(0, 0, 0));
    const size_t n = vertices_.size();
    // Writing the test as i + 2 < size avoids unsigned wrap-around on short lists and ignores an
    // incomplete last triple.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // A triangle with an index past the vertices is left out whole, as reading or adding to
        // that vertex would leave the arrays.
        if (a >= n || b >= n || c >= n) continue;
        // Points to the side the triangle is drawn from (see Cube()).
        Vector3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is as long as twice the triangle's area, so adding it before
        // normalizing gives larger triangles more weight.
        normals_[a] += f;
        normals_[b] += f;
        normals_[c] += f;
    }
    for (auto& v : normals_) v = Vec3::Normalized(v);
    ++revision_[Normals];
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // The limits start inverted so that the first vertex replaces both.
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// A triangle (a, b, c) faces the side cross(b - a, c - a) points to: seen from
// there it runs clockwise, as in the engine's left-handed world.
std::shared_ptr<Mesh> Mesh::Cube(float size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tri;
    const float h = size * 0.5f;
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3& n : normals) {
        // The up vector must not be parallel to the normal, so the top and bottom faces use z
        // instead of y.
        Vector3 up = std::abs(n.y) > 0.5f ? Vector3(0, 0, n.y > 0 ? 1.0f : -1.0f) : Vector3(0, 1, 0);
        Vector3 right = glm::cross(up, -n);
        Vector3 c = n * h;
        uint32_t base = static_cast<uint32_t>(pos.size());
        // Corners run bottom left, top left, top right, bottom right as seen from outside. For
        // normal (0, 0, -1), right is +x, and the first three corners give a cross product along
        // -z, the face's own side. Faces share no vertices, so each keeps its flat normal and full
        // uv square.
        pos.push_back(c - right * h - up * h);
        pos.push_back(c - right * h + up * h);
        pos.push_back(c + right * h + up * h);
        pos.push_back(c + right * h - up * h);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        for (int i = 0; i < 4; ++i) nrm.push_back(n);
        tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->SetVertices(pos);
    m->SetNormals(nrm);
    m->SetUV(uv);
    m->SetTriangles(tri);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    float x = w * 0.5f, y = h * 0.5f;
    m->SetVertices({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}});
    m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // The type is spelled out because a bare list of numbers would fit both SetTriangles
    // overloads.
    m->SetTriangles(std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int cells) {
    // At least one cell, as the uv computation divides by this count.
    cells = std::max(1, cells);
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tri;
    const int n = cells + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            pos.push_back({(u - 0.5f) * size, 0, (v - 0.5f) * size});
            nrm.push_back({0, 1, 0});
            uv.push_back({u, v});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Rows of n points follow each other along +z. With the default 10 cells n is 11, so
            // the first cell has bl 0, tl 11, tr 12 and br 1.
            uint32_t bl = j * n + i, tl = (j + 1) * n + i, tr = tl + 1, br = bl + 1;
            tri.insert(tri.end(), {bl, tl, tr, bl, tr, br});
        }
    m->SetVertices(pos);
    m->SetNormals(nrm);
    m->SetUV(uv);
    m->SetTriangles(tri);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments) {
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tri;
    for (int r = 0; r <= rings; ++r) {
        float theta = Mathf::PI * r / rings;
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing them
        // would squeeze the whole picture backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * Mathf::PI * s / segments;
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            pos.push_back(n * radius);
            nrm.push_back(n);
            uv.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        Vector3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
        Vector3 mid = pos[a] + pos[b] + pos[c];
        if (glm::dot(f, f) < 1e-12f) return;  // degenerate at the poles
        // The sphere is centred on the origin, so the corner sum points outwards; a triangle
        // facing against it is turned by swapping two corners.
        if (glm::dot(f, mid) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    };
    const uint32_t row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            add(a, c, d);
            add(a, d, b);
        }
    m->SetVertices(pos);
    m->SetNormals(nrm);
    m->SetUV(uv);
    m->SetTriangles(tri);
    m->RecalculateBounds();
    return m;
}

// Every call builds a new mesh, so editing one object's shape leaves the others alone. Names are
// case-sensitive.
std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name) {
    if (name == "Cube") return Cube();
    if (name == "Quad") return Quad();
    if (name == "Plane") return Plane();
    if (name == "Sphere") return Sphere();
    return nullptr;
}

}  // namespace engine
