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

struct MapPoint {
    long long x;
    long long y;
};

// Where a line of the map enters a band of rows: the walk along it as it
// stands at its first pixel there, and what the rest of the walk needs.
struct LineEntry {
    MapPoint at;
    MapPoint end;
    long long error;
    long long dx;
    long long dy;
    long long stepX;
    long long stepY;
    int band;
};

// The map made ready to be drawn a band of `bandRows` rows at a time, so that
// only one band is ever held: each line walked once to find where it enters
// each band, and the dots ordered by their rows. A band then draws exactly
// the pixels that drawing the whole map gives its rows.
struct SkinMapBands {
    int width = 0;
    int height = 0;
    int scale = 1;
    int bandRows = 1;
    int bands = 0;
    std::uint8_t lineColour = 0;
    std::uint8_t dotColour = 0;
    const std::uint8_t* skin = nullptr;
    int skinWidth = 0;
    std::vector<LineEntry> entries;  // by band
    std::vector<std::size_t> firsts; // band b's entries from firsts[b] up to firsts[b + 1]
    std::vector<MapPoint> dots;      // by row
};

// The map of the picture at `pictureOffset`, each texel `scale` × `scale`
// pixels. The file's skin vertices and triangles must have passed checkMesh.
// A back-facing triangle's seam vertices lie half the skin's width (rounded
// down) to the right, where the view takes their texels from. Lines and dots
// take the two palette colours that stand out most from the skin's own. The
// file must outlive what is made of it.
SkinMapBands planSkinMap(const SkinFile& file, std::int64_t pictureOffset, int scale, int bandRows);

// The rows of band `band` (the last may be shorter), width bytes each, into
// `rows`, which holds bandRows of them.
void drawSkinMapBand(const SkinMapBands& plan, int band, std::uint8_t* rows);

// The rows a band of the map at this width and scale holds: some
// megabytes, and no fewer than a texel's rows.
int skinMapBandRows(int width, int height, int scale);

// The whole map at once, for the small maps whose pixels are looked at.
SkinMap drawSkinMapPixels(const SkinFile& file, std::int64_t pictureOffset, int scale);

// Whether `image`, of the picture's size, shows the mesh of the picture's skin
// map at scale 1: the lines and dots the map adds to that skin, nearly all in
// their colours, compared as colours whatever the image's colour type. A map
// whose mark was lost (a paint program that drops text chunks) or that was
// saved again as RGB, RGBA, grey or with its palette reordered is still told
// so.
bool showsSkinMapLines(const SkinFile& file, std::int64_t pictureOffset, const PngImage& image);

} // namespace tervok
