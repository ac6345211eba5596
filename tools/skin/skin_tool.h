#pragma once
// tervok-skin: a skin of a model file out to a PNG image and back in.
//
//   tervok-skin export MODEL OUT.png [SKIN]
//   tervok-skin import MODEL IN.png [SKIN]
//
// The model passes the same start-up checks as in tervok and is refused with
// the same message. An import changes no byte of the file but the skin's
// pixels and saves it as tervok does; any failure leaves the file untouched.

#include <string>

#include "platform/headless/headless_platform.h"

namespace tervok {

inline constexpr int SkinToolFailure = -1;

struct SkinToolOutput {
    std::string report; // what was done, for standard output
    std::string error;  // the one line of a failure, for standard error
};

// Runs the tool on its command line (argv[0] the program's name), the model
// file read and saved through the platform. Gives the exit status: 0, or
// SkinToolFailure with the reason in output.error.
int runSkinTool(int argc, const char* const* argv, HeadlessPlatform& platform,
                SkinToolOutput& output);

} // namespace tervok
