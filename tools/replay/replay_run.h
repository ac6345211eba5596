#pragma once
// tervok run without a window, its pointer and keys from a replay script:
// what tervok-replay does, for it and for tervok-skin paint.

namespace tervok {

// Runs tervok on the model file as the script says (see
// platform/headless/replay_script.h). The program's messages go to standard
// output, errors of the script to standard error. Gives the program's exit
// status, or -1 for a script that cannot be read or run. The messages name
// the model shownName where one is given, else modelFile. A shot never
// writes over modelFile, nor over otherModel where one is given (the model
// that modelFile is a copy of). With `large`, tervok runs as with --large.
// With followPng the run follows that picture (--follow), looking at it
// before every pass.
int replayProgram(const char* modelFile, const char* scriptPath, const char* shownName = nullptr,
                  const char* otherModel = nullptr, bool large = false,
                  const char* followPng = nullptr, bool noFullbright = false);

} // namespace tervok
