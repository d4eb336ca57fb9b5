// The document model over any bytes: parse, walk, query and write back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/xml/XmlDocument.h"

namespace {
// Visits depths 0 to 300 and returns at 301, which bounds the recursion on deeply nested input.
// The results are dropped; the calls themselves are the test.
void Walk(const engine::XmlNode& node, int depth) {
    if (depth > 300) return;
    node.Name();
    node.Attr("name");
    for (const engine::XmlNode& child : node.Children()) Walk(child, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    // A DataError is an accepted way to refuse input. Any other exception leaves the function and
    // ends the run.
    try {
        engine::XmlDocument doc =
            engine::XmlDocument::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        Walk(doc.Root(), 0);
        doc.SelectNodes("//level");
        doc.SelectNodes("/*/city");
        doc.Root().Text();
        doc.ToString();
    } catch (const engine::DataError&) {
    }
    return 0;
}
