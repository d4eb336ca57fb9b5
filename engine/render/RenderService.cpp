/*
 * Draws one frame of the scene with OpenGL: the screen is cleared, the active renderers are
 * gathered, the cameras are drawn in turn and the UI goes on top. A camera's pass draws opaque
 * meshes, then models, then the sky, and last the blended items sorted by layer, order and
 * distance. Sprites, text and particles become world-space triangles in one CPU-side stream,
 * uploaded once per camera and drawn as merged runs; the UI refills the same stream afterwards. GL
 * objects belong to the context they were made in, so EnsureContext has to run before anything is
 * drawn.
 */
#include "engine/render/RenderService.h"

#include "engine/render/GLApi.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuObjects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureUpload.h"
#include "engine/render/UIDrawList.h"

namespace engine {

REGISTER_SERVICE(RenderService, ServiceRank::Render);

namespace {

using namespace rendergl;

// Nine packed floats. The attribute offsets in EnsureContext (0, 3 and 5 floats) rest on this
// order, so the two must change together.
struct StreamVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// Vertices of one face of the sky box, seen from inside: +z, -z, +x, -x, +y, -y.
void SkyFace(int face, std::vector<float>& out) {
    // The right and up vectors give the picture's axes on each face. For face 0 the corner c - r -
    // u is (-1, -1, 1) with uv (0, 0), and c + r + u is (1, 1, 1) with uv (1, 1).
    static const Vector3 centre[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    static const Vector3 right[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}};
    static const Vector3 up[6] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    const Vector3& c = centre[face];
    const Vector3& r = right[face];
    const Vector3& u = up[face];
    Vector3 p[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    Vector2 t[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Two triangles sharing the diagonal 0-2, five floats per vertex. Each face adds six vertices,
    // so face f starts at vertex f * 6, which DrawSky counts on.
    for (int i : {0, 1, 2, 0, 2, 3}) out.insert(out.end(), {p[i].x, p[i].y, p[i].z, t[i].x, t[i].y});
}

}  // namespace

// The GL objects and the scratch lists of a frame. The renderer pointers are borrowed from the
// scene and hold just for the frame in which Gather collected them.
struct RenderService::Gl {
    // 0 means no context yet. Render returns early when the current context is 0, so the first
    // EnsureContext sees a difference and creates the objects.
    unsigned context = 0;
    std::unordered_map<std::string, Program> programs;
    GLuint streamVao = 0, streamVbo = 0;
    // Size in bytes of the storage behind streamVbo, not of the vertices in use.
    size_t streamCapacity = 0;
    GLuint emptyVao = 0;
    GLuint skyVao = 0, skyVbo = 0;
    std::vector<StreamVertex> stream;
    UIDrawList ui;
    std::shared_ptr<Material> defaultMaterial = std::make_shared<Material>("Lit");

    // The scene's drawables this frame.
    std::vector<SpriteRenderer*> sprites;
    // Text objects are in this list too; DrawCamera tells them apart by their TextMesh component.
    std::vector<MeshRenderer*> meshes;
    std::vector<ModelRenderer*> models;
    std::vector<ParticleBurst*> bursts;

    // One entry of the blended pass. The numbers are its sort keys, and kind tells which type
    // renderer may be static_cast back to. sequence differs for each item of a camera, so the
    // unstable std::sort still gives the same order every time.
    struct Item {
        int layer = 0, order = 0;
        float distance = 0;
        size_t sequence = 0;
        enum Kind { Sprite, Text, Particles, Mesh } kind = Sprite;
        Renderer* renderer = nullptr;
    };
    std::vector<Item> items;
    // One step of the blended pass: either a vertex range of the stream, or a mesh (mesh = true)
    // that DrawMesh draws from its own buffers.
    struct Run {
        bool mesh = false;
        GLint first = 0;
        GLsizei count = 0;
        const Texture* texture = nullptr;
        bool alpha = false, additive = false;
        bool opaque = false;  // full alpha everywhere: drawn without blending, to the same pixels
        MeshRenderer* renderer = nullptr;
    };
    std::vector<Run> runs;

    ~Gl() { Release(); }

    void Release() {
        // GL names mean something only in their own context. Deleting them while another is
        // current could destroy unrelated objects that happen to have the same numbers.
        if (!context || context != gpu::CurrentContext()) return;  // the context took them
        for (auto& [name, p] : programs)
            if (p.id) glDeleteProgram(p.id);
        // Names that are still 0 do no harm here, as glDelete calls ignore 0.
        GLuint vaos[3] = {streamVao, emptyVao, skyVao};
        glDeleteVertexArrays(3, vaos);
        GLuint bufs[2] = {streamVbo, skyVbo};
        glDeleteBuffers(2, bufs);
    }

    // When the context has changed, the old names are dropped without being deleted and everything
    // is made again. Programs are rebuilt by Use as they are next asked for.
    void EnsureContext() {
        unsigned ctx = gpu::CurrentContext();
        if (ctx == context) return;
        context = ctx;
        programs.clear();
        streamCapacity = 0;
        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
        // The vertex array records the buffer along with each attribute pointer, so later draws
        // only bind streamVao. This survives new storage from UploadStream, since the buffer keeps
        // its name.
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        const GLsizei stride = sizeof(StreamVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        // Locations match those in BindMesh: 0 position, 1 normal, 2 uv, 3 colour. Location 1
        // stays disabled because stream vertices carry no normal.
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        // A core profile context refuses to draw without a bound vertex array, even when the
        // shader reads no attributes, as with the sky triangle in DrawSky.
        glGenVertexArrays(1, &emptyVao);
        std::vector<float> sky;
        for (int f = 0; f < 6; ++f) SkyFace(f, sky);
        glGenVertexArrays(1, &skyVao);
        glGenBuffers(1, &skyVbo);
        glBindVertexArray(skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        // Six faces of six vertices with five floats each: 180 floats, or 720 bytes, that are
        // never rewritten.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky.size() * sizeof(float)), sky.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
    }

    // The program of that name, built on first use; "Lit" stands in for an unknown or broken one.
    const Program* Use(const std::string& name) {
        // Leaves the program bound, so the caller can set uniforms at once. The fallback recursion
        // ends at "Lit": when that one is unusable too the result is nullptr and the caller draws
        // nothing.
        const Shader::Source* src = Shader::Find(name);
        if (!src) {
            WarnOnce("unknown shader \"" + name + "\"; drawn with \"Lit\"");
            return name == "Lit" ? nullptr : Use("Lit");
        }
        // Adding entries to an unordered_map does not move existing ones, so a returned pointer
        // stays valid until EnsureContext clears the map.
        Program& p = programs[name];
        if (p.revision != Shader::Revision()) {
            // Something was registered: rebuild only if this program's text changed.
            p.revision = Shader::Revision();
            // Builds a program that was never tried or whose text differs. One that failed is not
            // tried again with the same text, which would repeat the failure after each
            // registration.
            if ((p.id == 0 && !p.failed) || p.vertex != src->vertex || p.fragment != src->fragment) {
                if (p.id) glDeleteProgram(p.id);
                p.id = 0;
                p.vertex = src->vertex;
                p.fragment = src->fragment;
                p.failed = !Build(p, name, *src);
            }
        }
        if (p.failed) return name == "Lit" ? nullptr : Use("Lit");
        glUseProgram(p.id);
        return &p;
    }

    // Runs once per frame for all cameras, so layer masks are left to DrawCamera. The scene's
    // component order is kept, and it decides ties when the items are sorted.
    void Gather(Scene& scene) {
        sprites.clear();
        meshes.clear();
        models.clear();
        bursts.clear();
        for (Component* c : scene.components()) {
            auto* r = dynamic_cast<Renderer*>(c);
            if (!r || r->destroyed() || !r->isActiveAndEnabled()) continue;
            // The first type that fits takes the renderer, so it lands in one list at most.
            if (auto* s = dynamic_cast<SpriteRenderer*>(r)) sprites.push_back(s);
            else if (auto* m = dynamic_cast<MeshRenderer*>(r)) meshes.push_back(m);
            else if (auto* mr = dynamic_cast<ModelRenderer*>(r)) models.push_back(mr);
            else if (auto* b = dynamic_cast<ParticleBurst*>(r)) bursts.push_back(b);
        }
    }

    void UploadStream() {
        size_t bytes = stream.size() * sizeof(StreamVertex);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        // At least doubles when it grows, to make growth rare: from 1000 bytes, a need of 1200
        // gives 2000 and a need of 5000 gives 5000. It does not shrink within a context.
        if (bytes > streamCapacity) streamCapacity = std::max(bytes, streamCapacity * 2);
        // Fresh storage every time, so the driver need not wait for the last draws from it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), stream.data());
    }

    // Binds the mesh's buffers, uploading what changed; false when it cannot be drawn.
    bool BindMesh(const Mesh& m) {
        // The GPU state lives in the mesh and changes even through a const reference, so renderers
        // sharing a mesh share its buffers as well.
        Mesh::GpuState& g = m.gpu;
        // Names from another context are forgotten rather than deleted, and the mesh starts over
        // with new ones.
        if (g.context != context) {
            g = Mesh::GpuState{};
            g.context = context;
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(Mesh::AttributeCount, g.buffers);
        }
        // Must come before the index buffer is bound, because the element array binding is stored
        // in the bound vertex array.
        glBindVertexArray(g.vao);
        const size_t n = m.vertices().size();
        auto upload = [&](Mesh::Attribute a, GLenum target, const void* data, size_t bytes) {
            // Revisions are kept per attribute, so a mesh that only moves its vertices sends its
            // positions again and leaves the other buffers alone.
            if (g.uploaded[a] == m.revision(a)) return;
            g.uploaded[a] = m.revision(a);
            glBindBuffer(target, g.buffers[a]);
            // Storage is replaced only when the data outgrows it. Going from 1200 bytes to 900
            // rewrites the front of the buffer and keeps the capacity at 1200.
            if (bytes > g.capacity[a]) {
                // A buffer that is rewritten is likely to be rewritten again.
                glBufferData(target, static_cast<GLsizeiptr>(bytes), data,
                             g.capacity[a] ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
                g.capacity[a] = bytes;
            } else if (bytes) {
                glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
            }
        };
        upload(Mesh::Positions, GL_ARRAY_BUFFER, m.vertices().data(), n * sizeof(Vector3));
        upload(Mesh::Normals, GL_ARRAY_BUFFER, m.normals().data(), m.normals().size() * sizeof(Vector3));
        upload(Mesh::UVs, GL_ARRAY_BUFFER, m.uv().data(), m.uv().size() * sizeof(Vector2));
        upload(Mesh::Colors, GL_ARRAY_BUFFER, m.colors().data(), m.colors().size() * sizeof(Color));
        upload(Mesh::Indices, GL_ELEMENT_ARRAY_BUFFER, m.triangles().data(), m.triangles().size() * sizeof(uint32_t));
        // The upload above returns before binding when the indices are unchanged, so the binding
        // is made explicit here.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[Mesh::Indices]);

        // Scanning the indices costs time on large meshes, so the verdict is kept until the
        // indices or the vertex count change. This also limits the error line to once per change.
        if (g.checkedIndices != m.revision(Mesh::Indices) || g.checkedVertexCount != n) {
            g.checkedIndices = m.revision(Mesh::Indices);
            g.checkedVertexCount = n;
            uint32_t top = 0;
            for (uint32_t i : m.triangles()) top = std::max(top, i);
            // With 4 vertices a top index of 3 passes and 4 does not; drawing it would make the
            // GPU read past the buffers. A mesh without triangles is refused too, but without an
            // error.
            g.indicesValid = !m.triangles().empty() && top < n;
            if (!m.triangles().empty() && top >= n)
                Log::Error("mesh \"" + m.name + "\": triangle index " + std::to_string(top) + " beyond its " +
                           std::to_string(n) + " vertices; not drawn");
        }
        if (!g.indicesValid) return false;

        // An attribute drawn only when it has one value per vertex; else a constant.
        auto attribute = [&](GLuint loc, Mesh::Attribute a, size_t count, int comps, Vector4 constant) {
            // With 24 vertices, 24 colours are read from the buffer, while 0 or 10 colours fall
            // back to the constant, since a short array would be read past its end.
            if (count == n) {
                glBindBuffer(GL_ARRAY_BUFFER, g.buffers[a]);
                glEnableVertexAttribArray(loc);
                glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, 0, nullptr);
            } else {
                glDisableVertexAttribArray(loc);
                // This constant belongs to the context and not to the vertex array, so it has to
                // be set on each bind; another mesh may have changed it.
                glVertexAttrib4f(loc, constant.x, constant.y, constant.z, constant.w);
            }
        };
        attribute(0, Mesh::Positions, n, 3, {0, 0, 0, 1});
        attribute(1, Mesh::Normals, m.normals().size(), 3, {0, 1, 0, 0});
        attribute(2, Mesh::UVs, m.uv().size(), 2, {0, 0, 0, 0});
        attribute(3, Mesh::Colors, m.colors().size(), 4, {1, 1, 1, 1});
        return true;
    }

    // Serves the opaque pass and the mesh runs of the blended pass. It sets culling itself but
    // leaves blending, depth and stencil state to the caller.
    void DrawMesh(const Frame& f, MeshRenderer* r, Stats& stats) {
        auto mesh = r->mesh();
        if (!mesh) return;
        const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : defaultMaterial.get();
        // Must precede SetBuiltins and SetMaterial, as glUniform calls act on the bound program.
        const Program* p = Use(mat->shader);
        if (!p) return;
        if (!BindMesh(*mesh)) return;
        Matrix4x4 model = r->transform()->localToWorldMatrix();
        SetBuiltins(*p, f, model);
        SetMaterial(*p, mat);
        if (mat->doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            // Clockwise is the normal front face. A scale of (-1, 1, 1) has determinant -1, so
            // counter-clockwise is used; otherwise the mesh would show its inside.
            glEnable(GL_CULL_FACE);
            // A mirroring transform turns the winding over.
            glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->triangles().size()), GL_UNSIGNED_INT, nullptr);
        // Back to the frame's default set in Render, which other draws assume.
        glFrontFace(GL_CW);
        ++stats.drawCalls;
        ++stats.meshes;
    }

    // Every part of the model, each with its own colour times the renderer's.
    void DrawModel(const Frame& f, ModelRenderer* r, Stats& stats) {
        auto model = r->model();
        if (!model) return;
        const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : defaultMaterial.get();
        const Program* p = Use(mat->shader);
        if (!p) return;
        Matrix4x4 m = r->transform()->localToWorldMatrix();
        SetBuiltins(*p, f, m);
        SetMaterial(*p, mat);
        // Looked up once per model, so that between parts only this uniform changes. It stays -1
        // when the shader has no vec4 _Color, and then the parts keep what SetMaterial set.
        GLint colorLoc = -1;
        for (const auto& u : p->material)
            if (u.name == "_Color" && u.type == GL_FLOAT_VEC4) colorLoc = u.location;
        // A part of red 0.5, a material of 0.5 and a renderer colour of 1 come out as 0.25.
        const Color tint = mat->color() * r->color;
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        for (const Model::Part& part : model->parts) {
            // A part that cannot be drawn is left out while the rest of the model still appears.
            if (!BindMesh(*part.mesh)) continue;
            if (colorLoc >= 0) {
                Color c = part.color * tint;
                glUniform4f(colorLoc, c.r, c.g, c.b, c.a);
            }
            if (part.doubleSided || mat->doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glFrontFace(mirrored ? GL_CCW : GL_CW);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.mesh->triangles().size()), GL_UNSIGNED_INT,
                           nullptr);
            ++stats.drawCalls;
            ++stats.meshes;
        }
        glFrontFace(GL_CW);
        // Counts the renderer once, while drawCalls and meshes go up per part.
        ++stats.models;
    }

    // Drawn after the opaque pass, at the far plane with the depth test: only
    // pixels nothing opaque covered are shaded.
    void DrawSky(const Frame& f, const Material& m, Stats& stats) {
        glEnable(GL_DEPTH_TEST);
        // The far plane has the same depth as a cleared pixel, so GL_LESS would reject the whole
        // sky. DrawCamera sets depth function and mask back after this call, including when it
        // returns early.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        if (m.shader == "Skybox/6 Sided") {
            const Program* p = Use("Skybox/6 Sided");
            if (!p) return;
            // Cutting the view down to 3x3 drops its translation. The box stays centred on the
            // camera, so moving never brings a wall nearer.
            Matrix4x4 rotationOnly = f.projection * Matrix4x4(glm::mat3(f.view));
            if (p->builtin[kSkyViewProjection] >= 0)
                glUniformMatrix4fv(p->builtin[kSkyViewProjection], 1, GL_FALSE, &rotationOnly[0][0]);
            SetMaterial(*p, &m);
            glBindVertexArray(skyVao);
            // Same order as the faces in SkyFace (+z, -z, +x, -x, +y, -y); changing one without
            // the other puts pictures on the wrong sides.
            static const char* const faces[6] = {"_FrontTex", "_BackTex", "_RightTex", "_LeftTex", "_UpTex", "_DownTex"};
            GLint texLoc = glGetUniformLocation(p->id, "_MainTex");
            for (int i = 0; i < 6; ++i) {
                glActiveTexture(GL_TEXTURE0);
                // Comes after SetMaterial, so that the picture on unit 0 is this face's.
                glBindTexture(GL_TEXTURE_2D, TextureName(m.GetTexture(faces[i]).get()));
                if (texLoc >= 0) glUniform1i(texLoc, 0);
                glDrawArrays(GL_TRIANGLES, i * 6, 6);
                ++stats.drawCalls;
            }
        } else {
            const Program* p = Use(m.shader);
            if (!p) return;
            SetBuiltins(*p, f, Matrix4x4(1.0f));
            SetMaterial(*p, &m);
            // Three vertices without attributes: the shader has to work out their positions from
            // the vertex number.
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
        }
    }

    // Call after the item's vertices are in the stream: the run reaches from firstVertex to the
    // stream's end.
    void AddRun(const Texture* tex, bool alpha, bool additive, size_t firstVertex, bool opaque = false) {
        GLint first = static_cast<GLint>(firstVertex);
        GLsizei count = static_cast<GLsizei>(stream.size() - firstVertex);
        if (count == 0) return;
        if (!runs.empty()) {
            // Only the latest run may be extended, as joining an earlier one would break the
            // back-to-front order. Two sprites with the same texture at vertices 0-5 and 6-11
            // become one draw of 12; a mesh between them keeps them apart.
            Run& last = runs.back();
            if (!last.mesh && last.texture == tex && last.alpha == alpha && last.additive == additive &&
                last.opaque == opaque && last.first + last.count == first) {
                last.count += count;
                return;
            }
        }
        Run r;
        r.first = first;
        r.count = count;
        r.texture = tex;
        r.alpha = alpha;
        r.additive = additive;
        r.opaque = opaque;
        runs.push_back(r);
    }

    // The corners must go round the edge in order, so that the two triangles share the diagonal
    // 0-2 and fill the quad.
    void Quad(const Vector3 p[4], const Vector2 uv[4], const Color& c) {
        for (int i : {0, 1, 2, 0, 2, 3})
            stream.push_back({p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
    }

    // A missing picture is judged as the white texture.
    static bool FullAlpha(const Texture* t) { return t ? t->opaque() : Texture::White()->opaque(); }

    // Without a material the colour passes unchanged.
    static Color Tint(const Renderer* r, const Color& c) {
        if (!r->sharedMaterial) return c;
        Color m = r->sharedMaterial->color();
        return {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
    }

    // Relies on Gather having filled the lists this frame. Leaves the scissor test on; Render
    // turns it off after the last camera.
    void DrawCamera(Camera* cam, const Frame& base, Stats& stats) {
        const int W = Screen::width, H = Screen::height;
        // rect holds fractions of the screen: x = 0.5 on a 1280 pixel wide screen starts at pixel
        // 640.
        int vx = static_cast<int>(cam->rect.x * W), vy = static_cast<int>(cam->rect.y * H);
        int vw = cam->pixelWidth(), vh = cam->pixelHeight();
        glViewport(vx, vy, vw, vh);
        // glClear ignores the viewport and obeys the scissor box; without it a camera covering a
        // corner would clear the whole screen.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        // glClear writes depth only while the depth mask is on.
        glDepthMask(GL_TRUE);
        switch (cam->clearFlags) {
            // A sky camera clears to its colour as well, which is what shows if no sky material is
            // set or it cannot be loaded.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            // Keeps the colours of earlier cameras, so this one draws over their picture without
            // being hidden by their depths.
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        // Light and screen values come from the shared base; only the camera's own values are
        // replaced.
        Frame f = base;
        f.view = cam->worldToCameraMatrix();
        f.projection = cam->projectionMatrix();
        f.viewProjection = f.projection * f.view;
        f.inverseViewProjection = glm::inverse(f.viewProjection);
        f.cameraPosition = cam->transform()->position();

        // Opaque meshes by queue, then nearest first, so the depth test leaves
        // out what is hidden before it is shaded.
        std::vector<MeshRenderer*> opaque;
        items.clear();
        size_t seq = 0;
        const Vector3 camPos = f.cameraPosition;
        auto distance = [&](const Vector3& p) {
            // With parallel rays a sideways offset says nothing about what lies in front, so depth
            // along the view is used instead of straight-line distance.
            if (cam->orthographic) return (f.view * Vector4(p, 1.0f)).z;
            return Vec3::Distance(camPos, p);
        };
        for (MeshRenderer* r : meshes) {
            if (!cam->DrawsLayer(r->gameObject->layer)) continue;
            // Tested before the mesh check below, so that a text object is drawn even when it has
            // no mesh.
            if (r->GetComponent<TextMesh>()) {
                items.push_back({r->sortingLayerID, r->sortingOrder, distance(r->transform()->position()), seq++,
                                 Item::Text, r});
                continue;
            }
            if (!r->mesh()) continue;
            if (r->sharedMaterial && r->sharedMaterial->transparent)
                items.push_back({r->sortingLayerID, r->sortingOrder, distance(r->bounds().center), seq++,
                                 Item::Mesh, r});
            else
                opaque.push_back(r);
        }
        struct Opaque {
            MeshRenderer* renderer;
            const Material* material;
            float distance;
        };
        std::vector<Opaque> sorted;
        sorted.reserve(opaque.size());
        for (MeshRenderer* r : opaque)
            sorted.push_back({r, r->sharedMaterial ? r->sharedMaterial.get() : defaultMaterial.get(),
                              distance(r->bounds().center)});
        // The queue outweighs distance: a far mesh in queue 1 is drawn before a near one in queue
        // 2. The shader name only settles equal distances, and full ties keep the scene's order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Opaque& a, const Opaque& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.material->shader < b.material->shader;
        });
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        for (const Opaque& o : sorted) {
            // mark holds the stencil bits a material writes, skip the bits that keep it from
            // drawing. The marking material has to be drawn first, which the render queue can
            // ensure.
            const int mark = o.material->stencilMark, skip = o.material->stencilSkip;
            if (mark || skip) {
                glEnable(GL_STENCIL_TEST);
                glStencilMask(static_cast<GLuint>(mark));
                // With mark 1 and skip 0 the test always passes and bit 1 is written. With mark 0
                // and skip 1 the reference is 0, so only pixels whose bit 1 is clear pass, and the
                // zero write mask leaves the stencil as it was.
                glStencilFunc(skip ? GL_EQUAL : GL_ALWAYS, mark & ~skip, static_cast<GLuint>(skip));
                // Writes only where the stencil and depth tests both pass, so a hidden surface
                // leaves no mark.
                glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            }
            DrawMesh(f, o.renderer, stats);
            if (mark || skip) {
                glDisable(GL_STENCIL_TEST);
                // glClear obeys this mask too; a narrow one left behind would keep old marks alive
                // through the next camera's clear.
                glStencilMask(0xFF);
            }
        }
        std::vector<std::pair<float, ModelRenderer*>> nearFirst;
        for (ModelRenderer* r : models)
            if (cam->DrawsLayer(r->gameObject->layer)) nearFirst.emplace_back(distance(r->transform()->position()), r);
        // Compares distances alone, so models equally far away keep the scene's order.
        std::stable_sort(nearFirst.begin(), nearFirst.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [d, r] : nearFirst) DrawModel(f, r, stats);

        if (cam->clearFlags == CameraClearFlags::Skybox && !cam->skyMaterial.empty())
            if (auto sky = Material::Load(cam->skyMaterial)) DrawSky(f, *sky, stats);
        // Undoes the depth state of DrawSky.
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);

        for (SpriteRenderer* s : sprites)
            if (s->sprite && cam->DrawsLayer(s->gameObject->layer))
                items.push_back({s->sortingLayerID, s->sortingOrder, distance(s->transform()->position()), seq++,
                                 Item::Sprite, s});
        for (ParticleBurst* b : bursts)
            if (b->particleCount() > 0 && cam->DrawsLayer(b->gameObject->layer))
                items.push_back({b->sortingLayerID, b->sortingOrder, distance(b->transform()->position()), seq++,
                                 Item::Particles, b});
        if (items.empty()) return;
        // Layer and order win over distance: an item of order 1 is drawn after one of order 0 even
        // when it is farther away. Only equals go far to near.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;  // far first
            return a.sequence < b.sequence;
        });

        // Refilled for each camera, since the item order depends on its position and particle
        // quads turn towards it.
        stream.clear();
        runs.clear();
        const Vector3 right = cam->transform()->right(), up = cam->transform()->up();
        for (const Item& it : items) {
            size_t first = stream.size();
            if (it.kind == Item::Sprite) {
                auto* s = static_cast<SpriteRenderer*>(it.renderer);
                Vector3 c[4];
                Vector2 uv[4];
                if (!s->LocalQuad(c, uv)) continue;
                Matrix4x4 m = s->transform()->localToWorldMatrix();
                for (auto& p : c) p = Vector3(m * Vector4(p, 1.0f));
                const Color tint = Tint(s, s->color);
                Quad(c, uv, tint);
                const Texture* tex = s->sprite->texture.get();
                // Blending can be left out only when neither the tint nor the picture lets
                // anything through.
                AddRun(tex, false, false, first, tint.a >= 1.0f && FullAlpha(tex));
                ++stats.sprites;
            } else if (it.kind == Item::Text) {
                auto* r = static_cast<MeshRenderer*>(it.renderer);
                auto* t = r->GetComponent<TextMesh>();
                const TextLayoutResult& g = t->Glyphs();
                if (g.vertices.empty() || !g.texture) continue;
                Matrix4x4 m = r->transform()->localToWorldMatrix();
                Vector3 c[4];
                Vector2 uv[4];
                // Four vertices per glyph; an incomplete group at the end is ignored, so 10
                // vertices give two quads. The first vertex's colour serves the whole glyph.
                for (size_t i = 0; i + 3 < g.vertices.size(); i += 4) {
                    for (int k = 0; k < 4; ++k) {
                        const UIVertex& v = g.vertices[i + k];
                        c[k] = Vector3(m * Vector4(v.position.x, v.position.y, t->offsetZ, 1.0f));
                        uv[k] = v.uv;
                    }
                    Quad(c, uv, Tint(r, g.vertices[i].color));
                }
                // The whole text is one run, and neighbouring texts with the same glyph texture
                // merge into it.
                AddRun(g.texture.get(), true, false, first);
                ++stats.texts;
            } else if (it.kind == Item::Particles) {
                auto* b = static_cast<ParticleBurst*>(it.renderer);
                const Texture* tex = b->texture ? b->texture.get() : ParticleBurst::DefaultTexture().get();
                static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                for (const auto& p : b->particles()) {
                    // Half the size to each side along the camera's axes, so a size of 0.35
                    // reaches 0.175 from the centre. Positions are taken as world space; the
                    // object's transform is not applied.
                    float h = b->SizeOf(p) * 0.5f;
                    Vector3 c[4] = {p.position - right * h - up * h, p.position - right * h + up * h,
                                    p.position + right * h + up * h, p.position + right * h - up * h};
                    Quad(c, uv, Tint(b, b->ColorOf(p)));
                }
                AddRun(tex, false, b->additive, first);
                stats.particles += b->particleCount();
            } else {
                // Takes its place among the stream runs, so quads farther away are drawn before
                // the mesh and nearer ones after it.
                Run r;
                r.mesh = true;
                r.renderer = static_cast<MeshRenderer*>(it.renderer);
                runs.push_back(r);
            }
        }

        UploadStream();
        glEnable(GL_BLEND);
        // Blended items are tested against the opaque depths but write none, so they cannot cut
        // holes in each other; their order comes from the sort alone.
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        for (const Run& r : runs) {
            if (r.mesh) {
                // The run before may have turned blending off or left the additive function set,
                // and DrawMesh touches neither.
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                DrawMesh(f, r.renderer, stats);
                continue;
            }
            // Blending an opaque picture only reads back what it overwrites.
            if (r.opaque) glDisable(GL_BLEND);
            else glEnable(GL_BLEND);
            // A quad may be turned away from the camera or mirrored, and a mesh run may have left
            // culling on.
            glDisable(GL_CULL_FACE);
            // Source 1.0 with alpha 0.5 over 0.2 gives 0.7 when additive and 0.6 when blended
            // normally. The additive form leaves the target's alpha alone.
            if (r.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            const Program* p = Use(r.alpha ? "Text" : "Sprite");
            if (!p) continue;
            // Identity, because the stream's vertices are already in world space.
            SetBuiltins(*p, f, Matrix4x4(1.0f));
            if (p->builtin[kAlphaTexture] >= 0) glUniform1i(p->builtin[kAlphaTexture], r.alpha ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureName(r.texture));
            // Bound for each run, since a mesh run binds its own vertex array.
            glBindVertexArray(streamVao);
            glDrawArrays(GL_TRIANGLES, r.first, r.count);
            ++stats.drawCalls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void DrawUI(Stats& stats) {
        if (!UIDrawList::producer) return;
        ui.Clear();
        // A standard exception from the producer costs this frame its UI and nothing more: the
        // cameras have been drawn already.
        try {
            UIDrawList::producer(ui);
        } catch (const std::exception& e) {
            WarnOnce(std::string("the UI could not be drawn: ") + e.what());
            return;
        }
        if (ui.batches.empty()) return;
        const int W = Screen::width, H = Screen::height;
        stream.clear();
        // ranges and opaque get an entry for each batch, empty ones included, so that index i
        // means the same batch in the draw loop.
        std::vector<std::pair<GLint, GLsizei>> ranges;
        std::vector<char> opaque;
        for (const auto& b : ui.batches) {
            GLint first = static_cast<GLint>(stream.size());
            bool full = !b.alphaTexture && FullAlpha(b.texture.get());
            // Cuts off an incomplete last triangle: 8 vertices become 6.
            const size_t n = b.vertices.size() - b.vertices.size() % 3;
            for (size_t i = 0; i < n; i += 3) {
                // A triangle whose vertices are all fully transparent changes no
                // pixel (the picture's alpha is multiplied by theirs): a clear
                // panel that only catches touches costs a screen of fragments.
                const UIVertex* t = &b.vertices[i];
                if (t[0].color.a <= 0.0f && t[1].color.a <= 0.0f && t[2].color.a <= 0.0f) continue;
                for (int k = 0; k < 3; ++k) {
                    const UIVertex& v = t[k];
                    // A single vertex below full alpha makes the batch blend. Skipped triangles do
                    // not count, as they are not drawn.
                    full = full && v.color.a >= 1.0f;
                    stream.push_back({v.position.x, v.position.y, 0.0f, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                      v.color.b, v.color.a});
                }
            }
            ranges.emplace_back(first, static_cast<GLsizei>(stream.size() - first));
            opaque.push_back(full);
        }
        UploadStream();
        glViewport(0, 0, W, H);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Frame f;
        // Vertex positions are in pixels with the origin at the bottom left: on a 1280 wide screen
        // x = 640 lands in the middle.
        f.viewProjection = glm::ortho(0.0f, static_cast<float>(W), 0.0f, static_cast<float>(H), -1.0f, 1.0f);
        const Program* sprite = nullptr;
        bool untextured = false;
        glBindVertexArray(streamVao);
        for (size_t i = 0; i < ui.batches.size(); ++i) {
            const auto& b = ui.batches[i];
            if (ranges[i].second == 0) continue;
            // No picture: the colour alone, without a texture lookup per fragment.
            const bool plain = !b.texture && !b.alphaTexture;
            // The program and its built-ins are set again only when batches switch between plain
            // and textured; nothing else in the loop changes them.
            if (!sprite || plain != untextured) {
                sprite = Use(plain ? "Sprite/Color" : "Sprite");
                if (!sprite) return;
                untextured = plain;
                SetBuiltins(*sprite, f, Matrix4x4(1.0f));
            }
            if (b.clip) {
                // Rounded outwards so that no partly covered pixel is lost: x = 10.4 with width
                // 20.2 ends at 30.6, which gives x = 10 and w = 31 - 10 = 21.
                int x = static_cast<int>(std::floor(b.clipRect.x)), y = static_cast<int>(std::floor(b.clipRect.y));
                int w = static_cast<int>(std::ceil(b.clipRect.x + b.clipRect.z)) - x;
                int h = static_cast<int>(std::ceil(b.clipRect.y + b.clipRect.w)) - y;
                glEnable(GL_SCISSOR_TEST);
                // A negative size is a GL error that would leave the previous batch's box in
                // force; zero clips everything away.
                glScissor(x, y, std::max(0, w), std::max(0, h));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // A uniform keeps its value between draws, so it is set for each batch even though the
            // program stays the same.
            if (sprite->builtin[kAlphaTexture] >= 0) glUniform1i(sprite->builtin[kAlphaTexture], b.alphaTexture ? 1 : 0);
            if (opaque[i]) glDisable(GL_BLEND);
            else glEnable(GL_BLEND);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureName(b.texture.get()));
            glDrawArrays(GL_TRIANGLES, ranges[i].first, ranges[i].second);
            ++stats.drawCalls;
            ++stats.uiBatches;
        }
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
};

RenderService::RenderService(Runtime& runtime) : runtime_(runtime) {}

// Defined here because destroying gl_ needs the complete Gl type.
RenderService::~RenderService() = default;

unsigned RenderService::TextureHandle(const Texture& texture) { return TextureName(&texture); }

void RenderService::Render() {
    // Reset before the early return, so a frame that is not drawn reports zeros.
    stats_ = Stats{};
    if (runtime_.headless() || !runtime_.HasScene() || gpu::CurrentContext() == 0) return;
    // Created at the first frame that is really drawn, so a headless run makes no GL objects.
    if (!gl_) gl_ = std::make_unique<Gl>();
    Gl& gl = *gl_;
    gl.EnsureContext();
    gpu::FlushReleases();

    // A window of size 0 counts as 1 pixel, which keeps the divisions in base.screen finite.
    const int W = std::max(1, Screen::width), H = std::max(1, Screen::height);
    // glClear obeys the scissor box and the colour and depth masks, so these are reset first to
    // clear the whole screen.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, W, H);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    Frame base;
    // Size and its reciprocals: 1280 by 720 gives (1280, 720, 1/1280, 1/720).
    base.screen = {static_cast<float>(W), static_cast<float>(H), 1.0f / W, 1.0f / H};
    if (Light* l = Light::Main()) {
        // Points from the scene towards the light, against the way it shines. Without a main light
        // the defaults of Frame remain.
        base.lightDirection = -l->transform()->forward();
        base.lightColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
        base.ambient = {l->ambient.r, l->ambient.g, l->ambient.b};
    }

    gl.Gather(runtime_.scene());
    // Cameras share one target, so a later one draws over the earlier ones where their rectangles
    // overlap.
    for (Camera* cam : Camera::allCameras()) {
        gl.DrawCamera(cam, base, stats_);
        ++stats_.cameras;
    }
    // The last camera's box would otherwise cut off the UI.
    glDisable(GL_SCISSOR_TEST);
    gl.DrawUI(stats_);
    glBindVertexArray(0);
    glUseProgram(0);
    glViewport(0, 0, W, H);

    // Limits the warning to one per run, as an error in the draw path would likely come back every
    // frame.
    static bool reported = false;
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reported) {
        reported = true;
        Log::Warning("GL error " + std::to_string(e) + " while drawing the frame");
    }
}

}  // namespace engine
