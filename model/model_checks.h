#pragma once
// The start-up checks: a file that cannot be shown safely is refused before
// the display is touched.

#include <cstddef>

#include "model/model.h"

namespace tervok {

// The original's limits; under --large, model.image.limits holds others.
inline constexpr int MaxVertices = OriginalLimits.maxVertices;
inline constexpr int MaxTriangles = OriginalLimits.maxTriangles;
inline constexpr int MaxSkinWidth = OriginalLimits.maxSkinWidth;

// After the header parse and before the decode, by model.image.limits. Gives
// nullptr for a model the program can show, otherwise writes one line naming
// the file and the reason (line break included) into message and gives
// message.
const char* checkModel(const Model& model, char* message, std::size_t messageSize);

// Whether a model that checkModel refuses under the original's limits opens
// under --large's.
bool largeOpens(const Model& model);

} // namespace tervok
