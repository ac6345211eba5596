#pragma once
// How tervok-skin paint runs tervok: in this process, on the SDL window, or
// headless from a replay script; no other program is looked for or started.

namespace tervok {

int runTervokForPaint(const char* modelFile, const char* title, const char* replayScript);

} // namespace tervok
