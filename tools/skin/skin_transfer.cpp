/*
 * Converts a decoded image into skin pixels, one palette index each, and works out where a skin's
 * pixels lie in the file. imageToSkinPixels picks the way: indices are copied when the image's
 * palette agrees with the given one, otherwise each colour goes through nearestPaletteEntry. Its
 * result counts the pixels that got only a near colour.
 */
#include "tools/skin/skin_transfer.h"

#include <cstring>

namespace tervok {
namespace {

constexpr std::int64_t FirstSkinRecord = ModelHeaderBytes;
constexpr std::int64_t GroupWordBytes = 4;

int squared(int difference) {
    return difference * difference;
}

// Each pixel of an indexed image through the match of its palette entry:
// 256 searches instead of one a pixel.
long mapIndexedPixels(const PngImage& image, const PaletteTable& palette, std::uint8_t* skin) {
    PaletteMatch matches[256] = {};
    for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
        const PngColour& colour = image.palette[i];
        matches[i] = nearestPaletteEntry(colour.red, colour.green, colour.blue, palette);
    }
    long inexact = 0;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const PaletteMatch& match = matches[image.pixels[i]];
        skin[i] = match.index;
        inexact += match.exact ? 0 : 1;
    }
    return inexact;
}

long mapRgbaPixels(const PngImage& image, const PaletteTable& palette, std::uint8_t* skin) {
    const std::size_t count = image.pixels.size() / 4;
    long inexact = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* rgba = image.pixels.data() + 4 * i;
        const PaletteMatch match = nearestPaletteEntry(rgba[0], rgba[1], rgba[2], palette);
        skin[i] = match.index;
        inexact += match.exact ? 0 : 1;
    }
    return inexact;
}

} // namespace

// Skins count from 1, and each earlier record is taken to be a single picture behind its 4-byte
// group word. At 296x194 a record is 57428 bytes, so skin 2's pixels start 57432 bytes after the
// header. The 64-bit product keeps large sizes from overflowing.
std::int64_t skinPixelsOffset(const ModelHeader& header, std::int32_t skin) {
    const std::int64_t recordBytes =
        GroupWordBytes + std::int64_t(header.Skinwidth) * header.Skinheight;
    return FirstSkinRecord + (std::int64_t(skin) - 1) * recordBytes + GroupWordBytes;
}

PaletteMatch nearestPaletteEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 const PaletteTable& palette) {
    PaletteMatch best = {0, false};
    // Negative means no entry compared yet, so entry 0 is always taken first.
    int bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = palette.entries[i];
        const int distance = squared(red - widenColour(entry.red)) +
                             squared(green - widenColour(entry.green)) +
                             squared(blue - widenColour(entry.blue));
        // Strictly nearer only: an equally near later entry leaves the lower index.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best.index = static_cast<std::uint8_t>(i);
        }
    }
    best.exact = bestDistance == 0;
    return best;
}

// A shorter palette matches if it equals the first entries: 16 colours are compared with entries 0
// to 15. An empty one never matches.
bool paletteMatches(const std::vector<PngColour>& colours, const PaletteTable& palette) {
    if (colours.empty() || colours.size() > 256) {
        return false;
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const PaletteEntry& entry = palette.entries[i];
        if (colours[i].red != widenColour(entry.red) ||
            colours[i].green != widenColour(entry.green) ||
            colours[i].blue != widenColour(entry.blue)) {
            return false;
        }
    }
    return true;
}

// Gives the position of the first pixel whose index has no colour, or -1 if there is none or the
// image is not indexed.
long firstIndexPastPalette(const PngImage& image) {
    if (!image.indexed) {
        return -1;
    }
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        if (std::size_t{image.pixels[i]} >= image.palette.size()) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// The skin buffer needs one byte per pixel, a quarter of image.pixels for RGBA.
long imageToSkinPixels(const PngImage& image, const PaletteTable& palette, std::uint8_t* skin) {
    if (!image.indexed) {
        return mapRgbaPixels(image, palette, skin);
    }
    // Copying keeps the index where two entries share a colour; a search would turn both into the
    // lower one.
    if (paletteMatches(image.palette, palette)) {
        std::memcpy(skin, image.pixels.data(), image.pixels.size());
        return 0;
    }
    return mapIndexedPixels(image, palette, skin);
}

} // namespace tervok
