#pragma once
// How an image's colours become a skin's palette indices without changing a
// pixel by accident. The palette holds some colours at several indices (the
// whites of 224 to 241 and 254, say), and in play the indices from 224 on are
// the always-bright ones: an index that merely looks the same is not the same.

#include <cstdint>
#include <vector>

#include "platform/png/png_image.h"
#include "screen/palette.h"

namespace tervok {

// The first of the always-bright indices.
inline constexpr int FirstFullbright = 224;

struct PaletteMatch {
    std::uint8_t index;
    bool exact; // the colour is the entry's own, widened to eight bits
};

// The palette laid out for finding a colour's nearest entries without
// measuring all 256: the colour cube cut into 16 × 16 × 16 cells of 16
// levels a side, and for each cell the entries that can be nearest to some
// colour in it. An entry is kept where its least distance to the cell is no
// more than the smallest of the entries' greatest distances to it: the
// nearest to any colour of the cell lies no farther than that entry does,
// so every entry as near as the nearest is among the kept, ties and all. On
// the program's palette a cell keeps ten entries on average (59 at most), so
// a colour costs about ten distances. A cell's lists are made when a colour
// of it is first looked for: all of them take about 3 ms, and a picture of
// few colours needs few of them.
struct NearestColours {
    static constexpr int CellShift = 4;
    static constexpr int CellsASide = 256 >> CellShift;
    static constexpr int Cells = CellsASide * CellsASide * CellsASide;
    std::uint8_t red[256] = {}, green[256] = {}, blue[256] = {}; // widened
    // Cell c's entries that can be nearest of all 256 lie in `candidates`
    // from lists[3c] up to lists[3c + 1], those of the entries below 224 from
    // there up to lists[3c + 2]; each list in the order of the indices. A
    // list of all 256 is never empty, so lists[3c + 2] is 0 until the cell's
    // lists are made.
    std::vector<std::uint32_t> lists;
    std::vector<std::uint8_t> candidates;
};

NearestColours nearestColoursOf(const PaletteTable& palette);

// The entry for a colour where the pixel had index `current`: of the entries
// equally near it (squared distance in eight-bit red, green and blue), the
// current index where it is among them, else the lowest. With `noFullbright`
// a pixel that changes never takes an index from 224 on.
PaletteMatch matchColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                         std::uint8_t current, bool noFullbright, NearestColours& nearest);

// Whether a file's palette says what the program's does: each of its entries
// is the program's entry of that index, widened. Paint programs may drop the
// unused entries at the end, so a shorter palette that agrees also counts.
bool paletteMatches(const std::vector<PngColour>& colours, const PaletteTable& palette);

// The first pixel (counted row by row from 0) of an indexed image whose index
// lies past the file's own palette, or -1 where there is none.
long firstIndexPastPalette(const PngImage& image);

struct SkinChanges {
    long changed = 0; // pixels whose index changed
    long inexact = 0; // of those, the ones whose colour no entry has exactly
};

// Puts an image of the skin's size into the skin's pixels, which hold the
// skin as it is: an image with the program's palette gives its indices as
// they are, any other its colours matched as above, alpha ignored. An
// indexed image must have no index past its palette.
SkinChanges imageToSkinPixels(const PngImage& image, bool noFullbright, const PaletteTable& palette,
                              std::uint8_t* skin);

} // namespace tervok
