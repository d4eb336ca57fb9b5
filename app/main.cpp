/*
 * Parses the command line and runs the game; bad arguments end with exit code 2.
 */
#include "app/Run.h"

int main(int argc, char** argv) {
    auto options = app::ParseCommandLine(argc, argv);
    if (!options) return 2;
    return app::RunGame(*options);
}
