/*
 * Sorts a command line into a help request, a version request or an ordinary run, and builds the
 * text that answers the first two; printing is left to the caller.
 */
#include "tools/command_line/program_request.h"

#include <cstring>

namespace tervok {

ProgramRequest programRequest(int argc, const char* const* argv) {
    // Matches whole arguments at any position, so `model.mdl -h` is Help.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            return ProgramRequest::Help;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            return ProgramRequest::Version;
        }
    }
    return ProgramRequest::Run;
}

std::string versionLine(const char* program) {
    return std::string(program) + " " + TERVOK_VERSION + "\n";
}

std::string requestAnswer(ProgramRequest request, const char* program, const char* helpText) {
    // Any request but Version gets the help text, Run included.
    return request == ProgramRequest::Version ? versionLine(program) : std::string(helpText);
}

} // namespace tervok
