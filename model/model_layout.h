#pragma once
// Where the first skin, the skin vertices, the triangles and the first frame
// lie inside the image.

#include <cstdint>

#include "model/model_header.h"

namespace tervok {

// Byte offsets from the start of the image. Computed in 64 bits so that no
// header count can overflow them; the start-up checks refuse any layout that
// reaches past the file before these are used to read.
struct ModelLayout {
    std::int64_t skin = 0;
    std::int64_t skinPixels = 0;
    std::int64_t skinVertices = 0;
    std::int64_t triangles = 0;
    std::int64_t frames = 0;
};

// The first frame's vertices begin this far into the frame record.
inline constexpr int FrameHeaderBytes = 28;
inline constexpr int FrameVertexBytes = 4;

ModelLayout computeModelLayout(const ModelHeader& header);

// The offset just past the first frame's vertices: the least file size that
// holds everything the program reads.
std::int64_t firstFrameEnd(const ModelLayout& layout, const ModelHeader& header);

} // namespace tervok
