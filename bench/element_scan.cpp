// One data lookup (last match of a key, the way every component reads a data
// file) against the same lookup done by libxml2's SAX2 streaming parser over
// the same 200-element file: elements in document order, the last match wins,
// and at a break the parser stops there, the elements before it delivered
// (the refusal of a document type declaration is checked first, as the scan
// does). Prints element_scan_ratio = lookup time / SAX2 lookup time (both in
// memory), and element_scan_file_ratio for the lookup including the file
// read against the same SAX2 lookup in memory. The tree parse of the old
// reference is printed alongside (element_scan_tree_ratio).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/xml/ElementScan.h"
#include "engine/xml/LibXml.h"
#include "seconds_per_call.h"

namespace {

const char* kPath = "XML_Store/XML_ui/BenchEnglish";

std::string& Text() {
    static std::string text = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<messages>\n";
        for (int i = 0; i < 200; ++i)
            s += "  <message id=\"" + std::to_string(i) + "\" name=\"Key" + std::to_string(i) +
                 "\" text=\"The text shown for key number " + std::to_string(i) + "\"/>\n";
        return s + "</messages>\n";
    }();
    return text;
}

void LookupInMemory() {
    auto scan = engine::ElementScan::FromText(Text(), kPath);
    auto result = engine::ElementScan::LastMatch(scan, "message", "name", "Key150", "text");
    benchmark::DoNotOptimize(result);
}

void LookupFromFile() {
    auto result = engine::ElementScan::LastMatch(kPath, "message", "name", "Key150", "text");
    benchmark::DoNotOptimize(result);
}

void ParseReference() {
    xmlDocPtr doc = xmlReadMemory(Text().data(), static_cast<int>(Text().size()), "bench", nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
}

// The SAX2 lookup: start-element callbacks compare the element and key
// attribute in place and copy the result of a match; a broken document stops
// the parser at the break.
struct SaxLookup {
    const char* element;
    const char* keyAttr;
    const char* keyValue;
    const char* resultAttr;
    bool found = false;
    std::string result;
};

bool AttrIs(const xmlChar* begin, const xmlChar* end, const char* text) {
    const size_t n = static_cast<size_t>(end - begin);
    return std::strlen(text) == n && std::memcmp(begin, text, n) == 0;
}

void SaxStart(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
              int nAttributes, int, const xmlChar** attributes) {
    auto* l = static_cast<SaxLookup*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    if (prefix || std::strcmp(reinterpret_cast<const char*>(localname), l->element) != 0) return;
    // Attributes come as (localname, prefix, URI, value, end) quintuples.
    const xmlChar** key = nullptr;
    for (int i = 0; i < nAttributes; ++i) {
        const xmlChar** a = attributes + 5 * i;
        if (!a[1] && std::strcmp(reinterpret_cast<const char*>(a[0]), l->keyAttr) == 0) key = a;
    }
    if (!key || !AttrIs(key[3], key[4], l->keyValue)) return;
    l->found = true;
    l->result.clear();
    for (int i = 0; i < nAttributes; ++i) {
        const xmlChar** a = attributes + 5 * i;
        if (!a[1] && std::strcmp(reinterpret_cast<const char*>(a[0]), l->resultAttr) == 0)
            l->result.assign(reinterpret_cast<const char*>(a[3]), static_cast<size_t>(a[4] - a[3]));
    }
}

void SaxError(void*, const char*, ...) {}
void SaxStructuredError(void*, xmlErrorPtr) {}

void SaxReference() {
    const std::string& text = Text();
    if (!engine::xmlsetup::Refusal(text).empty()) return;
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = &SaxStart;
    sax.endElementNs = nullptr;
    sax.characters = nullptr;
    sax.ignorableWhitespace = nullptr;
    sax.startDocument = nullptr;
    sax.endDocument = nullptr;
    sax.warning = &SaxError;
    sax.error = &SaxError;
    sax.serror = &SaxStructuredError;
    SaxLookup lookup{"message", "name", "Key150", "text", false, {}};
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, "bench");
    ctxt->_private = &lookup;
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET);
    xmlParseChunk(ctxt, text.data(), static_cast<int>(text.size()), 1);
    xmlFreeParserCtxt(ctxt);
    std::optional<std::string> result;
    if (lookup.found) result = lookup.result;
    benchmark::DoNotOptimize(result);
}

void BM_ElementScanLookup(benchmark::State& state) {
    for (auto _ : state) LookupInMemory();
}
void BM_ElementScanLookupFromFile(benchmark::State& state) {
    for (auto _ : state) LookupFromFile();
}
void BM_LibXml2ParseReference(benchmark::State& state) {
    for (auto _ : state) ParseReference();
}
void BM_LibXml2SaxLookupReference(benchmark::State& state) {
    for (auto _ : state) SaxReference();
}
BENCHMARK(BM_ElementScanLookup);
BENCHMARK(BM_LibXml2SaxLookupReference);
BENCHMARK(BM_ElementScanLookupFromFile);
BENCHMARK(BM_LibXml2ParseReference);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    std::printf("reference: the same last-match lookup by libxml2's SAX2 streaming parser over the same 200-element "
                "file in memory (a tree parse shown too); work per iteration: one last-match lookup of a key\n");
    char tmpl[] = "/tmp/galleys_bench_XXXXXX";
    std::filesystem::path root = mkdtemp(tmpl);
    std::filesystem::path file = root / (std::string(kPath) + ".xml");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << Text();
    engine::Resources::SetContentRoot(root);
    xmlInitParser();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Interleaved rounds: each subject's best counts.
    double sax = 1e9, parse = 1e9, scan = 1e9, fromFile = 1e9;
    for (int round = 0; round < 3; ++round) {
        sax = std::min(sax, SecondsPerCall(&SaxReference, 50, 0.05));
        scan = std::min(scan, SecondsPerCall(&LookupInMemory, 50, 0.05));
        fromFile = std::min(fromFile, SecondsPerCall(&LookupFromFile, 50, 0.05));
        parse = std::min(parse, SecondsPerCall(&ParseReference, 50, 0.05));
    }
    std::printf("lookup us: scan=%.2f scan_from_file=%.2f sax2=%.2f tree_parse=%.2f\n", scan * 1e6, fromFile * 1e6,
                sax * 1e6, parse * 1e6);
    std::printf("element_scan_ratio=%.2f\n", scan / sax);
    std::printf("element_scan_file_ratio=%.2f\n", fromFile / sax);
    std::printf("element_scan_tree_ratio=%.2f\n", scan / parse);

    std::filesystem::remove_all(root);
    return 0;
}
