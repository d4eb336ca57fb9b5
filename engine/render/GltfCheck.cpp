/*
 * Decides from the bytes of a glTF or GLB file whether its structure and sizes stay within set
 * limits, without building the model. Check unwraps the GLB container if there is one, measures
 * the JSON nesting, parses the text, then runs Nodes, Buffers and Vertices in that order and stops
 * at the first complaint. The order counts: Vertices adds up accessor counts that Buffers has
 * already bounded. Each of these steps returns an empty string when it finds nothing wrong, or a
 * short reason that Check passes on.
 */
#include "engine/render/GltfCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Reads little-endian whatever the host's byte order. The caller must make sure that four bytes
// exist at `at`. The top byte is widened before the shift, because 128 or more shifted by 24 does
// not fit an int.
uint32_t U32(const std::string& b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// Deepest nesting of arrays and objects, stopping once past the limit (the
// reader's own parser recurses per level).
int JsonDepth(const char* p, size_t n) {
    int depth = 0, deepest = 0;
    // Brackets inside strings must not count: {"a":"[["} has depth 1. Escapes are skipped in pairs
    // so that an escaped quote does not end the string.
    bool inString = false;
    for (size_t i = 0; i < n; ++i) {
        char c = p[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > GltfCheck::kMaxJsonDepth) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// A non-negative whole number that fits a long, or nothing.
std::optional<long> Count(const json& j, const char* key, long absent = -1) {
    // A missing key yields `absent`, and the default of -1 makes the key required. Presence is
    // tested first because operator[] on a const json needs the key to exist.
    if (!j.is_object() || !j.contains(key)) {
        if (absent >= 0) return absent;
        return std::nullopt;
    }
    const json& v = j[key];
    // Comes before the signed test because is_number_integer is true for unsigned values too. A
    // count written as 5.0 is a float and yields nothing.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(1) << 40) return std::nullopt;
        return static_cast<long>(u);
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < 0) return std::nullopt;
        return static_cast<long>(i);
    }
    return std::nullopt;
}

// An index into `of`, or -1.
long Index(const json& v, const json& of) {
    if (!v.is_number_integer() && !v.is_number_unsigned()) return -1;
    if (v.is_number_integer() && v.get<int64_t>() < 0) return -1;
    uint64_t i = v.get<uint64_t>();
    return of.is_array() && i < of.size() ? static_cast<long>(i) : -1;
}

// A missing or mistyped key yields a shared empty array, so callers can loop without testing. It
// is static because a reference to it is returned.
const json& Array(const json& doc, const char* key) {
    static const json empty = json::array();
    return doc.is_object() && doc.contains(key) && doc[key].is_array() ? doc[key] : empty;
}

// Accepts only a set of trees within the depth limit: it counts parents, checks the scene lists,
// then walks down from the roots.
std::string Nodes(const json& doc) {
    const json& nodes = Array(doc, "nodes");
    if (nodes.size() > size_t(GltfCheck::kMaxNodes))
        return std::to_string(nodes.size()) + " nodes (at most " + std::to_string(GltfCheck::kMaxNodes) + ")";
    const long n = static_cast<long>(nodes.size());
    std::vector<int> parents(static_cast<size_t>(n), 0);
    for (long i = 0; i < n; ++i) {
        const json& node = nodes[static_cast<size_t>(i)];
        if (!node.is_object()) return "node " + std::to_string(i) + " is not an object";
        if (!node.contains("children")) continue;
        if (!node["children"].is_array()) return "children of node " + std::to_string(i) + " are not a list";
        for (const json& c : node["children"]) {
            long k = Index(c, nodes);
            if (k < 0) return "node " + std::to_string(i) + " names a child that does not exist";
            // Counts how often a node is named, so a child listed twice under one parent is
            // refused too.
            if (++parents[static_cast<size_t>(k)] > 1) return "node " + std::to_string(k) + " is reached twice";
        }
    }
    for (const json& scene : Array(doc, "scenes")) {
        if (!scene.is_object() || !scene.contains("nodes")) continue;
        if (!scene["nodes"].is_array()) return "a scene's nodes are not a list";
        // Made afresh for each scene: two scenes may share a root, but one scene may not list it
        // twice.
        std::vector<bool> listed(static_cast<size_t>(n), false);
        for (const json& r : scene["nodes"]) {
            long k = Index(r, nodes);
            if (k < 0) return "a scene names a node that does not exist";
            // A scene may list roots only; a node that is also a child would be reached by two
            // paths.
            if (parents[static_cast<size_t>(k)] > 0 || listed[static_cast<size_t>(k)])
                return "node " + std::to_string(k) + " is reached twice";
            listed[static_cast<size_t>(k)] = true;
        }
    }
    // Every node has at most one parent: walk down from the roots, without
    // recursion; a node never reached is on a loop.
    std::vector<bool> seen(static_cast<size_t>(n), false);
    std::vector<std::pair<long, int>> stack;
    long reached = 0;
    for (long r = 0; r < n; ++r) {
        if (parents[static_cast<size_t>(r)] != 0) continue;
        stack.push_back({r, 1});
        while (!stack.empty()) {
            auto [k, depth] = stack.back();
            stack.pop_back();
            if (depth > GltfCheck::kMaxNodeDepth)
                return "nodes nested deeper than " + std::to_string(GltfCheck::kMaxNodeDepth) + " levels";
            seen[static_cast<size_t>(k)] = true;
            ++reached;
            const json& node = nodes[static_cast<size_t>(k)];
            // The first loop has already checked these children, so Index does not give -1 here.
            if (node.contains("children"))
                for (const json& c : node["children"]) stack.push_back({Index(c, nodes), depth + 1});
        }
    }
    // If nodes 0 and 1 name each other, both have a parent and no root leads to them: reached is 0
    // while n is 2.
    if (reached != n) return "the nodes form a loop";
    return "";
}

// 0 stands for a missing or unknown type. Buffers multiplies it with Components, so a 0 from
// either makes the accessor unusable.
long ComponentBytes(const json& accessor) {
    long type = Count(accessor, "componentType").value_or(0);
    switch (type) {
        case 5120:
        case 5121: return 1;
        case 5122:
        case 5123: return 2;
        case 5125:
        case 5126: return 4;
        default: return 0;
    }
}

long Components(const json& accessor) {
    if (!accessor.contains("type") || !accessor["type"].is_string()) return 0;
    const std::string t = accessor["type"].get<std::string>();
    if (t == "SCALAR") return 1;
    if (t == "VEC2") return 2;
    if (t == "VEC3") return 3;
    if (t == "VEC4" || t == "MAT2") return 4;
    if (t == "MAT3") return 9;
    if (t == "MAT4") return 16;
    return 0;
}

// Bytes that base64 text decodes to, at most.
long DataUriBytes(const std::string& uri) {
    // Without a comma the result is 0, and a byteLength above 0 then fails. The division drops a
    // remainder, which the + 3 makes up for: eight characters after the comma give 9 / 4 * 3 + 3 =
    // 9, not less than the 6 bytes they decode to.
    size_t comma = uri.find(',');
    return comma == std::string::npos ? 0 : static_cast<long>((uri.size() - comma) / 4 * 3 + 3);
}

// Works up from buffers to buffer views to accessors, requiring each range to fit in the one
// beneath. Returning at the first problem keeps `length` and `viewLength` in step with the
// document's own indices, which the later loops rely on.
std::string Buffers(const json& doc, long binChunk, const GltfCheck::ReadBuffer& readBuffer) {
    const json& buffers = Array(doc, "buffers");
    std::vector<long> length;
    for (size_t i = 0; i < buffers.size(); ++i) {
        const json& b = buffers[i];
        const std::string name = "buffer " + std::to_string(i);
        auto claimed = Count(b, "byteLength");
        if (!claimed) return name + " has no usable byteLength";
        long have = 0;
        if (b.is_object() && b.contains("uri")) {
            if (!b["uri"].is_string()) return name + " has no usable uri";
            const std::string uri = b["uri"].get<std::string>();
            if (uri.rfind("data:", 0) == 0) {
                have = DataUriBytes(uri);
            } else {
                // An unset callback counts as a failed read, so a file with external buffers is
                // refused without one.
                auto bytes = readBuffer ? readBuffer(uri) : std::nullopt;
                if (!bytes) return name + " (" + uri + ") cannot be read";
                have = static_cast<long>(bytes->size());
            }
        } else {
            // Only the first buffer may leave out its uri and take the GLB binary chunk; a later
            // one holds 0 bytes.
            have = i == 0 ? binChunk : 0;
        }
        if (*claimed > have) return name + " claims " + std::to_string(*claimed) + " bytes, holds " + std::to_string(have);
        // Views are measured against the claimed length, even when more bytes are present.
        length.push_back(*claimed);
    }
    const json& views = Array(doc, "bufferViews");
    std::vector<long> viewLength;
    for (size_t i = 0; i < views.size(); ++i) {
        const json& v = views[i];
        const std::string name = "buffer view " + std::to_string(i);
        long b = v.is_object() && v.contains("buffer") ? Index(v["buffer"], buffers) : -1;
        auto offset = Count(v, "byteOffset", 0), size = Count(v, "byteLength");
        if (b < 0 || !offset || !size) return name + " is not usable";
        if (*offset + *size > length[static_cast<size_t>(b)]) return name + " lies outside its buffer";
        viewLength.push_back(*size);
    }
    for (size_t i = 0; i < Array(doc, "accessors").size(); ++i) {
        const json& a = Array(doc, "accessors")[i];
        const std::string name = "accessor " + std::to_string(i);
        auto count = Count(a, "count");
        long elem = ComponentBytes(a) * Components(a);
        if (!count || elem == 0) return name + " is not usable";
        // Tested before the size arithmetic below, so the product of count and step stays bounded.
        if (*count > GltfCheck::kMaxAccessorCount)
            return name + " counts " + std::to_string(*count) + " (at most " +
                   std::to_string(GltfCheck::kMaxAccessorCount) + ")";
        if (a.contains("sparse")) {
            auto sparse = Count(a["sparse"], "count");
            if (!sparse || *sparse > *count) return name + " has an unusable sparse part";
        }
        if (!a.contains("bufferView")) continue;  // zeros, bounded by the count
        long v = Index(a["bufferView"], views);
        if (v < 0) return name + " names a buffer view that does not exist";
        auto offset = Count(a, "byteOffset", 0);
        long stride = Count(views[static_cast<size_t>(v)], "byteStride", 0).value_or(0);
        if (!offset || stride > 255) return name + " is not usable";
        long step = stride > 0 ? stride : elem;
        // The last element needs its own bytes but not a full stride: offset 4, count 3, stride 16
        // and element 12 need 4 + 2 * 16 + 12 = 48. Count 0 is handled apart because count - 1
        // would be negative.
        long need = *count == 0 ? 0 : *offset + (*count - 1) * step + elem;
        if (need > viewLength[static_cast<size_t>(v)]) return name + " reads past its buffer view";
    }
    return "";
}

// Compares the limit with the larger of two sums, the meshes as stored and as placed by nodes. One
// mesh of 100 vertices shown by three nodes counts 300; a mesh that no node shows still counts
// through the stored sum.
std::string Vertices(const json& doc) {
    const json& meshes = Array(doc, "meshes");
    const json& accessors = Array(doc, "accessors");
    std::vector<long> perMesh;
    long all = 0;
    for (const json& m : meshes) {
        long n = 0;
        if (m.is_object() && m.contains("primitives") && m["primitives"].is_array())
            for (const json& p : m["primitives"]) {
                if (!p.is_object() || !p.contains("attributes") || !p["attributes"].is_object()) continue;
                const json& at = p["attributes"];
                if (!at.contains("POSITION")) continue;
                long a = Index(at["POSITION"], accessors);
                if (a < 0) return "a mesh names an accessor that does not exist";
                n += Count(accessors[static_cast<size_t>(a)], "count").value_or(0);
            }
        // Pushed even for a mesh without usable primitives, so perMesh keeps the numbering of
        // `meshes`.
        perMesh.push_back(n);
        all += n;
    }
    // Each node that shows a mesh gets a copy of it.
    long placed = 0;
    for (const json& node : Array(doc, "nodes")) {
        if (!node.contains("mesh")) continue;
        long m = Index(node["mesh"], meshes);
        if (m < 0) return "a node names a mesh that does not exist";
        placed += perMesh[static_cast<size_t>(m)];
        if (placed > GltfCheck::kMaxVertices) break;
    }
    long total = std::max(all, placed);
    if (total > GltfCheck::kMaxVertices)
        return "more than " + std::to_string(GltfCheck::kMaxVertices) + " vertices";
    return "";
}

}  // namespace

// An empty result means that no check objected. readBuffer is asked for buffers whose uri is not a
// data: uri.
std::string GltfCheck::Check(const std::string& bytes, const ReadBuffer& readBuffer) {
    if (bytes.size() > kMaxBytes) return "larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
    const char* jsonText = bytes.data();
    size_t jsonSize = bytes.size();
    long binChunk = 0;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0) {
        // Binary: a 12-byte header, then chunks of (length, type, data).
        if (bytes.size() < 20) return "GLB file shorter than its header";
        if (U32(bytes, 4) != 2) return "GLB version " + std::to_string(U32(bytes, 4)) + " (only 2 is read)";
        if (U32(bytes, 8) > bytes.size()) return "GLB header claims more bytes than the file holds";
        // The length in the header sets the end, so bytes after it are ignored.
        const size_t end = U32(bytes, 8);
        size_t at = 12;
        bool first = true;
        while (at + 8 <= end) {
            const size_t length = U32(bytes, at), type = U32(bytes, at + 4);
            // The loop condition guarantees at + 8 <= end, so this unsigned subtraction cannot
            // wrap.
            if (length > end - at - 8) return "GLB chunk claims more bytes than the file holds";
            if (first) {
                if (type != 0x4E4F534A) return "GLB file does not begin with its JSON chunk";
                jsonText = bytes.data() + at + 8;
                jsonSize = length;
            } else if (type == 0x004E4942 && binChunk == 0) {
                binChunk = static_cast<long>(length);
            }
            first = false;
            // From 12, a first chunk of 100 bytes puts the next chunk header at 120.
            at += 8 + length;
        }
        if (first) return "GLB file without a JSON chunk";
    }
    if (JsonDepth(jsonText, jsonSize) > kMaxJsonDepth)
        return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    // The last argument turns exceptions off; malformed text gives a discarded value instead.
    json doc = json::parse(jsonText, jsonText + jsonSize, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "not glTF JSON";
    const json* asset = doc.contains("asset") ? &doc["asset"] : nullptr;
    if (!asset || !asset->is_object() || !asset->contains("version") || !(*asset)["version"].is_string() ||
        (*asset)["version"].get<std::string>().rfind("2", 0) != 0)
        return "not a glTF 2.0 file";
    // Array() treats a mistyped list as empty, so without this test such a file would pass as one
    // that lacks that part.
    for (const char* key : {"nodes", "scenes", "meshes", "accessors", "bufferViews", "buffers"})
        if (doc.contains(key) && !doc[key].is_array()) return std::string("\"") + key + "\" is not a list";
    std::string why = Nodes(doc);
    if (why.empty()) why = Buffers(doc, binChunk, readBuffer);
    if (why.empty()) why = Vertices(doc);
    return why;
}

}  // namespace engine
