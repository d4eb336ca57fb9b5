// Model files built to hurt the reader: each is refused with one log line
// before it can take much time or memory, and a good model beside them loads.
// Every case runs in a child process, which reports what it cost.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/render/Model.h"
#include "engine/resources/Resources.h"
#include "tests/support/Footprint.h"

namespace fs = std::filesystem;
using engine::Model;

namespace {

// One triangle: three float positions, three 16-bit indices, padded to 44 bytes.
std::string TriangleBytes(int vertices = 3) {
    std::string b;
    auto put = [&](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
    for (int i = 0; i < vertices; ++i) {
        // The x and y values cycle, so any count stays inside the min and max that Gltf declares:
        // vertices 0, 1 and 2 are (0,0,0), (1,1,0) and (0,2,0), and vertex 3 starts over at x = 1,
        // y = 0.
        float v[3] = {float(i % 2), float(i % 3), 0};
        put(v, sizeof v);
    }
    // The fourth index is only padding: the index view in Gltf covers 6 bytes, while its default
    // buffer length counts all 8.
    uint16_t idx[4] = {0, 1, 2, 0};
    put(idx, sizeof idx);
    return b;
}

// A glTF document around one mesh of `vertices` positions in "tri.bin";
// `nodes` is the node list's JSON, `extra` more top-level members.
std::string Gltf(const std::string& nodes, const std::string& scenes = "[{\"nodes\": [0]}]",
                 int vertices = 3, const std::string& accessorCount = "", const std::string& bufferLength = "",
                 const std::string& uri = "tri.bin", const std::string& extra = "") {
    // Positions take 12 bytes each and the indices follow directly, so `vertices` must match the
    // file behind `uri`: 300 gives an index offset of 3600 in a buffer of 3608 bytes.
    const int posBytes = vertices * 12;
    const std::string len = bufferLength.empty() ? std::to_string(posBytes + 8) : bufferLength;
    // The overrides go into the JSON as raw text and change nothing else. A false accessor count
    // or buffer length therefore stands beside buffer views that still describe the real data.
    return "{\"asset\": {\"version\": \"2.0\"}, \"scene\": 0, \"scenes\": " + scenes + ", \"nodes\": " + nodes +
           ", \"meshes\": [{\"primitives\": [{\"attributes\": {\"POSITION\": 0}, \"indices\": 1}]}]"
           ", \"accessors\": [{\"bufferView\": 0, \"componentType\": 5126, \"count\": " +
           (accessorCount.empty() ? std::to_string(vertices) : accessorCount) +
           ", \"type\": \"VEC3\", \"min\": [0, 0, 0], \"max\": [1, 2, 0]},"
           " {\"bufferView\": 1, \"componentType\": 5123, \"count\": 3, \"type\": \"SCALAR\"}]"
           ", \"bufferViews\": [{\"buffer\": 0, \"byteOffset\": 0, \"byteLength\": " + std::to_string(posBytes) +
           "}, {\"buffer\": 0, \"byteOffset\": " + std::to_string(posBytes) + ", \"byteLength\": 6}]"
           ", \"buffers\": [{\"byteLength\": " + len + ", \"uri\": \"" + uri + "\"}]" + extra + "}";
}

// Node i has node i + 1 as its child. With `twice` the child is listed two times, so the paths
// double at each level: in a chain of 30, a walk without a visited check would reach the last node
// 2^29 times.
std::string Chain(int n, bool twice) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i) s += ", ";
        s += "{\"mesh\": 0";
        // The last node gets no children, which keeps every index inside the list; a chain of 1 is
        // a plain single-node model.
        if (i + 1 < n) s += twice ? ", \"children\": [" + std::to_string(i + 1) + ", " + std::to_string(i + 1) + "]"
                              : ", \"children\": [" + std::to_string(i + 1) + "]";
        s += "}";
    }
    return s + "]";
}

std::string ManyMeshNodes(int n) {
    std::string nodes = "[", roots = "[";
    for (int i = 0; i < n; ++i) {
        nodes += std::string(i ? ", " : "") + "{\"mesh\": 0}";
        roots += std::string(i ? ", " : "") + std::to_string(i);
    }
    // Two JSON lists in one string, split by the caller at the '|', which neither list contains: n
    // = 2 ends in "]|[0, 1]".
    return nodes + "]|" + roots + "]";
}

std::string Glb(const std::string& json, uint32_t claimedJsonLength) {
    std::string b = "glTF";
    auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    u32(2);
    // The total length is honest (12 bytes of file header, 8 of chunk header, then the JSON), so
    // only the chunk's own length can be the lie.
    u32(static_cast<uint32_t>(12 + 8 + json.size()));
    u32(claimedJsonLength);
    u32(0x4E4F534A);
    b += json;
    return b;
}

class HostileModels : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/galleys_models_XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::create_directories(dir_ / "content" / "Models");
        Write("content/Models/tri.bin", TriangleBytes());
        Write("content/Models/big.bin", TriangleBytes(300));
        // Sits above the content root with the same good bytes as tri.bin, so only its place sets
        // it apart.
        Write("outside.bin", TriangleBytes());
    }
    // remove_all deletes symlinks themselves and does not follow them, so the link to /dev/zero is
    // harmless here.
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& relative, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next step reads them.
        std::ofstream(dir_ / relative, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(HostileModels, EachIsRefusedWithOneLineInLittleTimeAndMemory) {
    const std::string many = ManyMeshNodes(1000);
    const std::string manyNodes = many.substr(0, many.find('|')), manyRoots = many.substr(many.find('|') + 1);
    const std::string deep = "[" + std::string(100000, '[') + std::string(100000, ']') + "]";
    Write("content/Models/Good.gltf", Gltf("[{\"mesh\": 0, \"children\": [1]}, {\"mesh\": 0}]"));
    Write("content/Models/Twice.gltf", Gltf(Chain(30, true)));
    // Breaks the depth limit as well as the node limit; the expected line is the one about the
    // count.
    Write("content/Models/Chain.gltf", Gltf(Chain(20000, false)));
    Write("content/Models/Deep.gltf", Gltf(Chain(100, false)));
    // The scene's only root is node 2, so the loop between 0 and 1 is not reachable from it and
    // still has to be found.
    Write("content/Models/Loop.gltf",
          Gltf("[{\"children\": [1]}, {\"children\": [0]}, {\"mesh\": 0}]", "[{\"nodes\": [2]}]"));
    Write("content/Models/RootAndChild.gltf", Gltf("[{\"children\": [1]}, {\"mesh\": 0}]", "[{\"nodes\": [0, 1]}]"));
    // 1000 nodes stay under the limit of 1024, but each draws the 300-vertex mesh: 300000 vertices
    // in total, over 262144, from a small file.
    Write("content/Models/Vertices.gltf",
          Gltf(manyNodes, "[{\"nodes\": " + manyRoots + "}]", 300, "", "", "big.bin"));
    Write("content/Models/Count.gltf", Gltf(Chain(1, false), "[{\"nodes\": [0]}]", 3, "1000000000"));
    // 1000 positions need 12000 bytes and the view holds 36.
    Write("content/Models/PastView.gltf", Gltf(Chain(1, false), "[{\"nodes\": [0]}]", 3, "1000"));
    Write("content/Models/BufferClaim.gltf", Gltf(Chain(1, false), "[{\"nodes\": [0]}]", 3, "", "4000000000"));
    Write("content/Models/NestedJson.gltf",
          Gltf(Chain(1, false), "[{\"nodes\": [0]}]", 3, "", "", "tri.bin", ", \"extras\": " + deep));
    // Near the top of the 32-bit range: added to the 20 bytes before the JSON in 32 bits, it would
    // wrap round to 4.
    Write("content/Models/Chunk.glb", Glb(Gltf(Chain(1, false)), 0xFFFFFFF0u));
    for (const char* name : {"Link", "Zero", "Fifo"})
        Write("content/Models/" + std::string(name) + ".gltf",
              Gltf(Chain(1, false), "[{\"nodes\": [0]}]", 3, "", "", std::string(name) + ".bin"));
    fs::create_symlink(dir_ / "outside.bin", dir_ / "content/Models/Link.bin");
    fs::create_symlink("/dev/zero", dir_ / "content/Models/Zero.bin");
    // Nobody ever writes to this pipe, so an ordinary blocking open for reading would hang.
    ASSERT_EQ(mkfifo((dir_ / "content/Models/Fifo.bin").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir_ / "content/Models/FifoModel.glb").c_str(), 0600), 0);

    struct Case {
        const char* model;
        const char* logged;  // a fragment of its one line
    };
    const Case cases[] = {
        {"Twice", "node 1 is reached twice"},
        {"Chain", "20000 nodes (at most 1024)"},
        {"Deep", "nodes nested deeper than 32 levels"},
        {"Loop", "the nodes form a loop"},
        {"RootAndChild", "node 1 is reached twice"},
        {"Vertices", "more than 262144 vertices"},
        {"Count", "accessor 0 counts 1000000000"},
        {"PastView", "accessor 0 reads past its buffer view"},
        {"BufferClaim", "buffer 0 claims 4000000000 bytes"},
        {"NestedJson", "JSON nested deeper than 64 levels"},
        {"Chunk", "GLB chunk claims more bytes than the file holds"},
        {"Link", "buffer 0 (Link.bin) cannot be read"},
        {"Zero", "buffer 0 (Zero.bin) cannot be read"},
        {"Fifo", "buffer 0 (Fifo.bin) cannot be read"},
        {"FifoModel", "not a regular file"},
    };
    const std::string root = (dir_ / "content").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        testsupport::Footprint f = testsupport::Measure([&] {
            engine::Resources::SetContentRoot(root);
            Model::ClearCache();
            // A model that loads by mistake logs "drawn", which fails both the line count and the
            // search below.
            if (Model::Load(std::string("Models/") + c.model)) engine::Log::Info("drawn");
            Model::Load(std::string("Models/") + c.model);  // asked again: said once
        });
        std::cout << testsupport::Describe(c.model, f);
        // An unfinished child ends the whole test here, since its log and peak would mean little.
        ASSERT_TRUE(f.finished);
        EXPECT_EQ(f.lines, 1) << f.log;
        EXPECT_NE(f.log.find(c.logged), std::string::npos) << f.log;
        EXPECT_EQ(f.log.find("drawn"), std::string::npos);
        EXPECT_LT(f.peakMiB, 200.0);
    }
    testsupport::Footprint good = testsupport::Measure([&] {
        engine::Resources::SetContentRoot(root);
        auto m = Model::Load("Models/Good");
        if (m && m->parts.size() == 2) engine::Log::Info("drawn");
    });
    // The whole log is compared, so a load that fails, a part count other than 2 or one extra
    // warning all fail.
    EXPECT_EQ(good.log, "drawn\n");
}

}  // namespace
