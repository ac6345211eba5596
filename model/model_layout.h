#pragma once
// Where the first skin, the skin vertices, the triangles and the first frame
// lie inside the image.

#include <cstdint>

#include "model/model_header.h"

namespace tervok {

// A skin record: its type word (0 for a single skin, else a group of
// pictures), then the pixels. The first one follows the header.
inline constexpr int SkinTypeBytes = 4;
inline constexpr std::int64_t FirstSkinRecord = ModelHeaderBytes;
inline constexpr std::int64_t FirstSkinPixels = FirstSkinRecord + SkinTypeBytes;

// Byte offsets from the start of the image. Computed in 64 bits so that no
// header count can overflow them; the start-up checks refuse any layout that
// reaches past the file before these are used to read.
struct ModelLayout {
    std::int64_t skin = 0;
    std::int64_t skinPixels = 0;
    std::int64_t skinVertices = 0;
    std::int64_t triangles = 0;
    std::int64_t frames = 0;
    // The first frame's vertices: frames + 28 for a single frame, further on
    // for a group shown by its first picture (placeFrameGroupVertices).
    std::int64_t frameVertices = 0;
};

// A frame record: its type word (0 for a single frame, else a group), two
// packed bounding-box vertices and a 16-byte name, then the vertices.
inline constexpr int FrameTypeBytes = 4;
inline constexpr int FrameBoxAndNameBytes = 8 + 16;
// The first frame's vertices begin this far into the frame record.
inline constexpr int FrameHeaderBytes = FrameTypeBytes + FrameBoxAndNameBytes;
inline constexpr int FrameVertexBytes = 4;
// A group of frames: its type word, its picture count, its box, one interval
// per picture, then the first picture's box and name before its vertices.
inline constexpr int FrameGroupCountBytes = 4;
inline constexpr int FrameGroupBoxBytes = 8;
inline constexpr int FrameIntervalBytes = 4;
inline constexpr int FrameGroupHeaderBytes =
    FrameTypeBytes + FrameGroupCountBytes + FrameGroupBoxBytes + FrameBoxAndNameBytes;

ModelLayout computeModelLayout(const ModelHeader& header);

// A header may hold any counts. Sums and products that would leave the 64-bit
// range stick at its ends instead, so that such a layout still compares as
// lying far past any file and is refused.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b);

// The first frame is a group of `pictures` pictures, shown by its first.
void placeFrameGroupVertices(ModelLayout& layout, std::int32_t pictures);

// The layout of a file whose first frame record lies inside `bytes`: where
// `frameGroups` is true and that record is a group, its vertices are those
// of its first picture.
ModelLayout locateModel(const ModelHeader& header, const std::uint8_t* bytes, bool frameGroups);

// The offset just past the first frame's vertices: the least file size that
// holds everything the program reads.
std::int64_t firstFrameEnd(const ModelLayout& layout, const ModelHeader& header);

} // namespace tervok
