// The element scan over any bytes, with every conversion on every attribute:
// it may refuse a document (DataError), never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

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
