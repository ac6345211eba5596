#pragma once
// The start-up checks: a file that cannot be shown safely is refused before
// the display is touched.

#include <cstddef>

#include "model/model.h"

namespace tervok {

inline constexpr int MaxVertices = 399;
inline constexpr int MaxTriangles = 600;
inline constexpr int MaxSkinWidth = 320;

// After the header parse and before the decode. Gives nullptr for a model the
// program can show, otherwise writes one line naming the file and the reason
// (line break included) into message and gives message.
const char* checkModel(const Model& model, char* message, std::size_t messageSize);

} // namespace tervok
