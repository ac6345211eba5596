#pragma once
// The skin as the file on disk holds it, to tell whether the skin has changes
// not yet saved. It keeps the bytes the program can change: the rows the
// screen shows (at most 200, their whole width even where the screen shows
// the left 320 columns), which painting and undo alone reach, or the
// whole skin where a followed picture may replace all of it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/disk_change.h"
#include "model/model.h"

namespace tervok {

struct SavedSkin {
    std::unique_ptr<std::uint8_t[]> pixels; // room taken at start-up
    bool wholeSkin = false;                 // every row of the skin can change
};

// Room for the bytes the program can change, taken once at start-up. False
// where the memory cannot be had.
bool makeSavedSkinRoom(SavedSkin& saved, const Model& model, bool wholeSkin);
// Taken at load and after each successful save.
void rememberSavedSkin(SavedSkin& saved, const Model& model);
// Whether the skin differs from what the file holds: asked only after the
// steps that change the skin (a commit, an undo, a take).
bool differsFromSaved(const SavedSkin& saved, const Model& model);
// The bytes of the file that the program can change.
PaintedSpan paintableSpan(const SavedSkin& saved, const Model& model);

} // namespace tervok
