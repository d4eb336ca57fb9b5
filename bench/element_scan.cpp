// One data lookup (last match of a key, the way every component reads a data
// file) against a plain libxml2 parse of the same 200-element file into a tree.
// Prints element_scan_ratio = lookup time / parse time (in memory), and
// element_scan_file_ratio for the lookup including the file read.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/xml/ElementScan.h"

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

void BM_ElementScanLookup(benchmark::State& state) {
    for (auto _ : state) LookupInMemory();
}
void BM_ElementScanLookupFromFile(benchmark::State& state) {
    for (auto _ : state) LookupFromFile();
}
void BM_LibXml2ParseReference(benchmark::State& state) {
    for (auto _ : state) ParseReference();
}
BENCHMARK(BM_ElementScanLookup);
BENCHMARK(BM_ElementScanLookupFromFile);
BENCHMARK(BM_LibXml2ParseReference);

// Seconds per call: the best of several rounds, each long enough to time.
double SecondsPerCall(void (*fn)()) {
    using clock = std::chrono::steady_clock;
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        int calls = 0;
        auto start = clock::now();
        double elapsed = 0;
        do {
            for (int i = 0; i < 50; ++i) fn();
            calls += 50;
            elapsed = std::chrono::duration<double>(clock::now() - start).count();
        } while (elapsed < 0.05);
        best = std::min(best, elapsed / calls);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    std::printf("reference: a plain libxml2 parse of the same 200-element file into a tree; work per iteration: "
                "one last-match lookup of a key\n");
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

    double parse = SecondsPerCall(&ParseReference);
    double scan = SecondsPerCall(&LookupInMemory);
    double fromFile = SecondsPerCall(&LookupFromFile);
    std::printf("element_scan_ratio=%.2f\n", scan / parse);
    std::printf("element_scan_file_ratio=%.2f\n", fromFile / parse);

    std::filesystem::remove_all(root);
    return 0;
}
