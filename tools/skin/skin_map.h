#pragma once
// The skin map that painters paint over: a skin picture, enlarged, with every
// triangle's outline at its skin coordinates and the skin vertices as dots,
// laid out as the textured view lays the skin on the model.

#include <cstdint>
#include <vector>

#include "platform/png/png_image.h"
#include "tools/skin/skin_file.h"

namespace tervok {

struct SkinMap {
    int width = 0;
    int height = 0;
    std::uint8_t lineColour = 0;
    std::uint8_t dotColour = 0;
    std::vector<std::uint8_t> pixels; // palette indices, row by row
};

// The map of the picture at `pictureOffset`, each texel `scale` × `scale`
// pixels. The file's skin vertices and triangles must have passed checkMesh.
// A back-facing triangle's seam vertices lie half the skin's width (rounded
// down) to the right, where the view takes their texels from. Lines and dots
// take the two palette colours that stand out most from the skin's own.
SkinMap drawSkinMapPixels(const SkinFile& file, std::int64_t pictureOffset, int scale);

// Whether `image`, of the picture's size, shows the mesh of the picture's skin
// map at scale 1: the lines and dots the map adds to that skin, nearly all in
// their colours, compared as colours whatever the image's colour type. A map
// whose mark was lost (a paint program that drops text chunks) or that was
// saved again as RGB, RGBA, grey or with its palette reordered is still told
// so.
bool showsSkinMapLines(const SkinFile& file, std::int64_t pictureOffset, const PngImage& image);

} // namespace tervok
