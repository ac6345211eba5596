#pragma once
// Everything the program keeps while it runs, owned by whoever runs it.

#include <cstdint>
#include <memory>

#include "app/saved_skin.h"
#include "app/work_area.h"
#include "machine/follow.h"
#include "model/disk_change.h"
#include "model/model.h"
#include "screen/frame_buffers.h"
#include "screen/mouse.h"
#include "screen/painting.h"
#include "screen/text.h"
#include "view/view_pipeline.h"

namespace tervok {

struct LoopState {
    std::int16_t wireframeMode = -1; // +1: wireframe with vertex dots
    std::int16_t helpVisible = -1;   // +1: the help text on every pass
    std::uint8_t keyLatch = 0;       // 1 once a toggle key acted, until a release
    bool unsavedChanges = false;     // the shown skin differs from the file on disk
    friend bool operator==(const LoopState&, const LoopState&) = default;
};

// A picture followed with --follow: what its takes need.
struct Following {
    FollowedPicture* picture = nullptr;     // nothing followed where nullptr
    std::unique_ptr<std::uint8_t[]> before; // the whole skin before the last take
    bool undoPutsBackTake = false;          // the last change of the skin was a take
};

struct ProgramState {
    Model model;
    std::unique_ptr<WorkArea> workArea; // allocated once at start-up
    FrameBuffers buffers;
    ViewPipeline pipeline;
    TextState text;
    PaintState paint;
    MouseState mouse;
    LoopState loop;
    SavedSkin savedSkin; // the skin as last read or saved
    Following following;
    ModelOnDisk disk;    // the file as last read or saved, to see another program's writes
    bool largeOpensIt = false; // the model was refused, and --large would open it

    BaseVertex* baseVertexStore() { return workArea->baseVertexStore; }
};

} // namespace tervok
