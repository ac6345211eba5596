#pragma once
// tervok-skin: a model's skins out to PNG images and back in, the skin map
// that painters work from, what a model file holds, and a skin painted in
// tervok on any frame.
//
//   tervok-skin export MODEL OUT.png [SKIN]
//   tervok-skin import MODEL IN.png [SKIN] [--no-fullbright]
//   tervok-skin mesh MODEL OUT.png [SKIN] [--scale N]
//   tervok-skin info MODEL
//   tervok-skin paint MODEL [SKIN] [--frame F]
//
// Only what a command needs is checked; tervok's limits for showing a model
// do not apply. Every file written is written as tervok saves a model: a new
// file beside it, synced, renamed over it; any failure leaves it untouched.

#include "tools/skin/skin_command.h"

namespace tervok {

// Runs the tool on its command line (argv[0] the program's name). Gives the
// exit status: 0, or SkinToolFailure with the reason in output.error.
int runSkinTool(int argc, const char* const* argv, SkinToolOutput& output,
                const TervokRunner& runTervok = {});

// The command line read as runSkinTool reads it, or the one line why not.
bool parseSkinCommand(int argc, const char* const* argv, SkinCommand& command, std::string& error);

} // namespace tervok
