#include "engine/platform/GameLoop.h"

int main(int argc, char** argv) {
    auto options = engine::ParseCommandLine(argc, argv);
    if (!options) return 2;
    return engine::RunGame(*options);
}
