#pragma once
// The shown skin as the file on disk holds it, to tell whether the skin has
// changes not yet saved. Only the rows the screen shows can ever be painted
// (at most 200 rows, of at most 512 pixels under --large), so those are all
// it keeps.

#include <cstdint>

#include "app/work_area.h"
#include "model/disk_change.h"
#include "model/model.h"

namespace tervok {

struct SavedSkin {
    std::uint8_t pixels[ScreenHeight * LargeLimits.maxSkinWidth];
};

// Taken at load and after each successful save.
void rememberSavedSkin(SavedSkin& saved, const Model& model);
// Whether the shown skin differs from what the file holds: asked only after a
// commit or an undo, the only steps that change the skin.
bool differsFromSaved(const SavedSkin& saved, const Model& model);
// The bytes of the file that painting and undo can change: the shown rows.
PaintedSpan paintableSpan(const Model& model);

} // namespace tervok
