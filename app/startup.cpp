#include "app/startup.h"

#include <cstring>
#include <new>

#include "app/interaction_loop.h"
#include "app/model_messages.h"
#include "model/open_model.h"
#include "screen/frame_buffers.h"
#include "screen/painting.h"
#include "screen/palette.h"

namespace tervok {
namespace {

// The usage lines and the memory failure wait for a key so that the user can
// read them. The refusals of a name or a file do not, as a missing file does
// not: they name what is wrong, and scripts that start tervok must not hang.
bool failWithKeyWait(Platform& platform, const char* message) {
    platform.print(message);
    platform.waitForKey();
    return false;
}

// Everything that can refuse the file, all before the display is touched.
bool prepareModel(ProgramState& state, Platform& platform) {
    ModelMessage message;
    const bool opened = openModel(state.model, platform, state.baseVertexStore(), message);
    printMessage(platform, message);
    state.largeOpensIt = message.largeOpensIt;
    // Room to see the file on disk as large as the store, and in the view's
    // tables for the model, taken now: nothing is taken inside the loop.
    // A followed picture may change every row of the skin, not only those
    // the screen shows.
    if (opened && (!makeRoomOnDisk(state.disk, state.model.image.capacity) ||
                   !makeViewRoom(state.pipeline, state.model.header) ||
                   !makeSavedSkinRoom(state.savedSkin, state.model,
                                      state.following.picture != nullptr))) {
        platform.print("mem errror\n");
        return false;
    }
    return opened;
}

// The followed picture's follower readied for this model, with room for the
// whole skin as it was before a take. Where it cannot follow, it says why and
// the painter goes on without it.
bool prepareFollowing(ProgramState& state, Platform& platform) {
    Following& following = state.following;
    if (following.picture == nullptr) {
        return true;
    }
    const ModelHeader& header = state.model.header;
    const std::size_t bytes = static_cast<std::size_t>(header.Skinwidth) *
                              static_cast<std::size_t>(header.Skinheight);
    following.before.reset(new (std::nothrow) std::uint8_t[bytes + 1]);
    if (!following.before) {
        platform.print("mem errror\n");
        return false;
    }
    const ModelImage& image = state.model.image;
    const char* line = "";
    if (!following.picture->begin(image.bytes, static_cast<std::size_t>(image.modelFileSize),
                                  nameToShow(image), line)) {
        platform.print(line);
        following.picture = nullptr;
    }
    return true;
}

// The one-time set-up that the first pass relies on.
void enterLoop(ProgramState& state, Platform& platform) {
    platform.uploadPalette(Palette);
    state.buffers = setUpBuffers(*state.workArea);
    platform.installKeyboardHandler();
    // No clear first: of the snapshot only the skin's rectangle is ever read.
    showSkin(state.model, state.buffers);
    snapshotFrame(state.buffers);
    rememberSavedSkin(state.savedSkin, state.model);
    const ModelImage& image = state.model.image;
    knowOnDisk(state.disk, image.bytes, static_cast<std::size_t>(image.modelFileSize));
}

} // namespace

// Zeroed, so that every run starts from the same bytes, the hidden rows too.
WorkArea* allocateWorkArea() {
    return new (std::nothrow) WorkArea{};
}

RunArguments takeRunArguments(int argc, const char* const* argv) {
    RunArguments arguments;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], LargeOption) == 0; ++first) {
        arguments.large = true;
    }
    arguments.count = argc > first ? argc - first : 0;
    arguments.rest = argv + first;
    return arguments;
}

ModelCommandLine modelCommandLine(const char* modelFile, bool large) {
    ModelCommandLine line;
    line.argv[line.argc++] = "tervok";
    if (large) {
        line.argv[line.argc++] = LargeOption;
    }
    line.argv[line.argc++] = modelFile;
    return line;
}

bool startUp(int argc, const char* const* argv, ProgramState& state, Platform& platform,
             const WorkAreaSource& memory) {
    const RunArguments arguments = takeRunArguments(argc, argv);
    if (arguments.count < 1) {
        return failWithKeyWait(platform, "Usage: tervok *.mdl\n");
    }
    if (arguments.large) {
        state.model.image.limits = LargeLimits;
    }
    if (ModelMessage message;
        !takeModelFileName(arguments.rest[0], state.model.image, message)) {
        printMessage(platform, message);
        return false;
    }
    if (std::strcmp(state.model.image.modelFileName, "?") == 0) {
        return failWithKeyWait(platform, "Usage: tervok *.mdl \n");
    }

    state.workArea.reset(memory.allocate());
    if (!state.workArea) {
        return failWithKeyWait(platform, "mem errror\n");
    }
    platform.print("Main mem ok\n");

    if (!prepareModel(state, platform) || !prepareFollowing(state, platform)) {
        return false;
    }
    // Where no display can be had the platform has said why.
    if (!platform.setDisplayMode(GraphicsMode)) {
        return false;
    }
    enterLoop(state, platform);
    return true;
}

int runProgram(int argc, const char* const* argv, ProgramState& state, Platform& platform,
               const WorkAreaSource& memory) {
    if (!startUp(argc, argv, state, platform, memory)) {
        return FailureStatus;
    }
    runInteractionLoop(state, platform);
    platform.setDisplayMode(TextMode);
    return 0;
}

} // namespace tervok
