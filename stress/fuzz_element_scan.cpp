// The element scan over any bytes, with every conversion on every attribute:
// it may refuse a document (DataError), never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/xml/ElementScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    // The number parsers on the raw bytes, as an attribute value would reach them.
    engine::ElementScan::ParseInt(text);
    engine::ElementScan::ParseFloat(text);
    engine::ElementScan::ParseBool(text);
    // A document read to its end reads the same when a processing instruction
    // after it leaves it to libxml2's reader (the scanner takes no such thing).
    auto visits = [](const std::string& t, bool& complete) {
        std::vector<std::string> out;
        complete = false;
        try {
            auto scan = engine::ElementScan::FromText(t, "fuzz");
            while (scan.Next()) {
                std::string v = (scan.IsEnd() ? "/" : "") + scan.Name() + (scan.IsEmpty() ? "!" : "") + "@" +
                                std::to_string(scan.Line());
                for (const char* attr : {"name", "id", "text", "k"})
                    if (auto a = scan.Attr(attr)) v += std::string(" ") + attr + "=" + *a;
                out.push_back(v);
            }
            complete = true;
        } catch (const engine::DataError&) {
        }
        return out;
    };
    bool plainComplete = false, fallbackComplete = false;
    const std::vector<std::string> plain = visits(text, plainComplete);
    const std::vector<std::string> fallback = visits(text + "<?fuzz?>", fallbackComplete);
    if (plainComplete && (!fallbackComplete || plain != fallback)) std::abort();
    try {
        auto scan = engine::ElementScan::FromText(text, "fuzz");
        int elements = 0;
        while (scan.Next() && ++elements < 100000) {
            for (const char* attr : {"name", "id", "text", "PosX", "level"}) {
                try {
                    scan.Attr(attr);
                    scan.LenientInt(attr);
                    scan.LenientFloat(attr);
                    scan.LenientBool(attr);
                    scan.Int(attr);
                    scan.Float(attr);
                } catch (const engine::DataError&) {
                }
            }
        }
    } catch (const engine::DataError&) {
    }
    return 0;
}
