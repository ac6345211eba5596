#pragma once
// What a command line asks of any of the three programs before it is taken
// as a run: its help, or its name and version. A file that happens to be
// named like one of these is given with its folder (`tervok ./--help`).

#include <string>

namespace tervok {

enum class ProgramRequest {
    Run,     // the arguments are the program's own
    Help,    // -h or --help: the help text, status 0
    Version, // --version: "NAME VERSION", status 0
};

// The first of -h, --help and --version among the arguments decides.
ProgramRequest programRequest(int argc, const char* const* argv);

// "NAME VERSION\n", the version the project is built as.
std::string versionLine(const char* program);

// What the program prints for a help or version request.
std::string requestAnswer(ProgramRequest request, const char* program, const char* helpText);

} // namespace tervok
