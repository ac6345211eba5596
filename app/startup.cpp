#include "app/startup.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/interaction_loop.h"
#include "model/base_vertices.h"
#include "model/model_checks.h"
#include "model/model_file.h"
#include "model/model_header.h"
#include "model/printable_text.h"
#include "screen/frame_buffers.h"
#include "screen/painting.h"
#include "screen/palette.h"

namespace tervok {
namespace {

// Room for the longest name the field holds and the text of any refusal.
constexpr std::size_t MessageBytes = PrintableNameBytes + 256;

// The usage lines and the memory failure wait for a key so that the user can
// read them. The refusals of a name or a file do not, as a missing file does
// not: they name what is wrong, and scripts that start tervok must not hang.
bool failWithKeyWait(Platform& platform, const char* message) {
    platform.print(message);
    platform.waitForKey();
    return false;
}

// The argument exactly as typed, with its zero, or nothing at all when it does
// not fit: a cut-off name would open some other file.
bool copyFileName(const char* argument, ModelImage& image, Platform& platform) {
    const std::size_t length = std::strlen(argument);
    if (length >= ModelFileNameBytes) {
        char message[128];
        std::snprintf(message, sizeof message, "File name too long: %zu characters, at most %zu\n",
                      length, ModelFileNameBytes - 1);
        platform.print(message);
        return false;
    }
    std::memcpy(image.modelFileName, argument, length + 1);
    return true;
}

// Load, parse, check and decode: everything that can refuse the file, all
// before the display is touched.
bool prepareModel(ProgramState& state, Platform& platform) {
    Model& model = state.model;
    if (loadModelFile(model.image, platform) != LoadOutcome::Loaded) {
        return false;
    }
    parseModelHeader(model.image, model.header);
    char message[MessageBytes];
    if (const char* refusal = checkModel(model, message, sizeof message)) {
        platform.print(refusal);
        return false;
    }
    // Only a file that every check passed is said to be loaded.
    reportLoaded(model.image, platform);
    decodeBaseVertices(model.image, model.header, model.layout, state.baseVertexStore());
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
}

} // namespace

// Zeroed, so that every run starts from the same bytes, the hidden rows too.
WorkArea* allocateWorkArea() {
    return new (std::nothrow) WorkArea{};
}

bool startUp(int argc, const char* const* argv, ProgramState& state, Platform& platform,
             const WorkAreaSource& memory) {
    if (argc < 2) {
        return failWithKeyWait(platform, "Usage: tervok *.mdl\n");
    }
    if (!copyFileName(argv[1], state.model.image, platform)) {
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

    if (!prepareModel(state, platform)) {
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
