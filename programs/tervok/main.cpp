// The windowed program: the whole of tervok on the SDL platform.

#include "app/program_state.h"
#include "app/startup.h"
#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
    // Static, like the stores it holds: the model image alone is 400 KB.
    static tervok::ProgramState state;
    tervok::SdlPlatform platform(argc > 1 ? argv[1] : "");
    const int status = tervok::runProgram(argc, argv, state, platform);
    // Ended by a signal: its status as a shell reports it, 128 + its number.
    const int signal = platform.endSignal();
    return signal != 0 ? 128 + signal : status;
}
