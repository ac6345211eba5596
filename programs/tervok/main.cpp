// The windowed program: the whole of tervok on the SDL platform.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "app/startup.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/system/write_signals.h"
#include "programs/tervok/help_text.h"
#include "tools/skin/skin_follow.h"
#include "tools/command_line/follow_option.h"
#include "tools/command_line/program_request.h"
#include "tools/command_line/skin_tool_hint.h"

namespace {

// --square-pixels, among the options before the model, is the window's own:
// each frame pixel shown square rather than 1.2 times as tall as wide. It is
// taken out of `args`, which then hold the command line the program reads.
tervok::PixelShape takePixelShape(std::vector<char*>& args) {
    tervok::PixelShape shape = tervok::PixelShape::Screen;
    for (auto at = args.begin() + 1; at != args.end() && std::strncmp(*at, "--", 2) == 0;) {
        if (std::strcmp(*at, "--square-pixels") == 0) {
            shape = tervok::PixelShape::Square;
            at = args.erase(at);
        } else {
            ++at;
        }
    }
    return shape;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tervok;
    letFailedWritesFail();
    std::vector<char*> args(argv, argv + argc);
    const PixelShape shape = takePixelShape(args);
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    // Answered before the window or the model is touched.
    if (const ProgramRequest request = programRequest(argc, argv); request != ProgramRequest::Run) {
        std::fputs(requestAnswer(request, "tervok", TervokHelpText).c_str(), stdout);
        return 0;
    }
    FollowOption follow;
    if (std::string error; !takeFollowOption(argc, argv, follow, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return FailureStatus;
    }
    const int count = static_cast<int>(follow.rest.size()) - 1;
    const char* const* arguments = follow.rest.data();
    // Static, like the stores it holds: the model image alone is 400 KB.
    static ProgramState state;
    state.model.image.skinsElsewhere = SkinToolHint;
    FileFollower follower(follow.png != nullptr ? follow.png : "", follow.noFullbright);
    if (follow.png != nullptr) {
        state.following.picture = &follower;
    }
    const RunArguments run = takeRunArguments(count, arguments);
    SdlPlatform platform(run.count > 0 ? run.rest[0] : "", shape);
    const int status = runProgram(count, arguments, state, platform);
    if (status == FailureStatus && platform.endSignal() == 0) {
        platform.showRefusal();
    }
    return exitStatusAfter(platform.endSignal(), status);
}
