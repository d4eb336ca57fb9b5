/*
 * Parses the command line, then runs the game or returns the parser's exit code.
 */
#include "app/Run.h"

int main(int argc, char** argv) {
    auto line = app::ParseCommandLine(argc, argv);
    if (!line.options) return line.exitCode;
    return app::RunGame(*line.options);
}
