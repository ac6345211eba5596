#pragma once
// Skins between the model image and PNG images: where a skin's pixels lie,
// and how an image's colours become palette indices.

#include <cstdint>
#include <vector>

#include "model/model_header.h"
#include "platform/png/png_image.h"
#include "screen/palette.h"

namespace tervok {

// Where skin number `skin` (1 = the first) has its pixels in the image. Every
// skin record is a 4-byte group word and Skinwidth × Skinheight pixels; the
// start-up checks have refused groups, so the records are all of that size.
std::int64_t skinPixelsOffset(const ModelHeader& header, std::int32_t skin);

struct PaletteMatch {
    std::uint8_t index;
    bool exact; // the colour is the entry's own, widened to eight bits
};

// The entry whose widened colour lies nearest (squared distance in eight-bit
// red, green and blue); of entries equally near, the lowest index.
PaletteMatch nearestPaletteEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 const PaletteTable& palette);

// Whether a file's palette says what the program's does: each of its entries
// is the program's entry of that index, widened. Paint programs may drop the
// unused entries at the end, so a shorter palette that agrees also counts.
bool paletteMatches(const std::vector<PngColour>& colours, const PaletteTable& palette);

// The first pixel (counted row by row from 0) of an indexed image whose index
// lies past the file's own palette, or -1 where there is none.
long firstIndexPastPalette(const PngImage& image);

// Fills width × height skin pixels from an image of that size: the indices as
// they are where the image's palette matches the program's, else the nearest
// entry of each pixel's colour, alpha ignored. An indexed image must have no
// index past its palette. Gives how many pixels had no exact match.
long imageToSkinPixels(const PngImage& image, const PaletteTable& palette, std::uint8_t* skin);

} // namespace tervok
