/*
 * Writes an image's pixels into a skin as palette indices and counts what changed. An indexed
 * image whose palette agrees with the program's keeps its indices; any other is matched by colour,
 * pixel by pixel, through a cache. Both ways read the skin's present index before overwriting it,
 * since that index wins ties and decides whether a pixel counts as changed. With noFullbright set,
 * a pixel is not moved to a fullbright index it did not already have.
 */
#include "tools/skin/skin_colours.h"

#include <array>

namespace tervok {
namespace {

using Distances = std::array<int, 256>;

int squared(int difference) {
    return difference * difference;
}

// Squared distances in red, green and blue, with the palette entries widened to the image's scale.
// The largest possible sum, 3 * 255 * 255 = 195075, fits an int easily.
Distances distancesTo(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                      const PaletteTable& palette) {
    Distances distances;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = palette.entries[i];
        distances[i] = squared(red - widenColour(entry.red)) +
                       squared(green - widenColour(entry.green)) +
                       squared(blue - widenColour(entry.blue));
    }
    return distances;
}

// The lowest of the nearest indices below `end`, the current one where it is
// as near as they are.
PaletteMatch nearestBelow(const Distances& distances, int end, std::uint8_t current) {
    int best = 0;
    for (int i = 1; i < end; ++i) {
        // Strictly less, so that the lowest index stays among equals: distances 9, 4, 4 give index
        // 1.
        if (distances[i] < distances[best]) {
            best = i;
        }
    }
    // The current index may lie at or past `end` and still win a tie, which leaves the pixel
    // unchanged.
    if (distances[current] == distances[best]) {
        best = current;
    }
    return {static_cast<std::uint8_t>(best), distances[best] == 0};
}

// Where the image's palette is the program's, an index says what it means.
PaletteMatch matchIndex(std::uint8_t index, std::uint8_t current, bool noFullbright,
                        const PaletteTable& palette) {
    if (index == current || !noFullbright || index < FirstFullbright) {
        return {index, true};
    }
    // A new fullbright index is replaced through its colour: the search looks for the nearest
    // entry below FirstFullbright, unless the current index is as near.
    const PaletteEntry& entry = palette.entries[index];
    return matchColour(widenColour(entry.red), widenColour(entry.green), widenColour(entry.blue),
                       current, true, palette);
}

// Inexact matches count only among changed pixels, so inexact never exceeds changed. It must run
// before the skin's byte is overwritten.
void count(SkinChanges& changes, std::uint8_t before, const PaletteMatch& match) {
    if (match.index != before) {
        ++changes.changed;
        changes.inexact += match.exact ? 0 : 1;
    }
}

SkinChanges takeIndices(const PngImage& image, bool noFullbright, const PaletteTable& palette,
                        std::uint8_t* skin) {
    SkinChanges changes;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const PaletteMatch match = matchIndex(image.pixels[i], skin[i], noFullbright, palette);
        count(changes, skin[i], match);
        skin[i] = match.index;
    }
    return changes;
}

// The matches found so far, by colour and the index the pixel had: a skin
// has far fewer colours than pixels, and each search compares all 256
// entries. A small table where each colour has one place, a later colour
// of the same place taking it over; a match depends on nothing else, so the
// results are the searches' own.
class MatchCache {
  public:
    // The key leaves out noFullbright and the palette, so one cache serves only calls that share
    // both.
    PaletteMatch match(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t current, bool noFullbright, const PaletteTable& palette) {
        const std::uint32_t key = std::uint32_t{red} << 24 | std::uint32_t{green} << 16 |
                                  std::uint32_t{blue} << 8 | current;
        // The product wraps at 32 bits and its top 12 bits pick one of 4096 places. Different keys
        // can share a place, hence the comparison of the whole key below.
        Entry& entry = entries_[(key * 2654435761u) >> (32 - PlaceBits)];
        // An empty entry has key 0, which is also the key of black over index 0, so the key alone
        // cannot show that a place is in use.
        if (!entry.filled || entry.key != key) {
            entry = {key, matchColour(red, green, blue, current, noFullbright, palette), true};
        }
        return entry.match;
    }

  private:
    static constexpr int PlaceBits = 12;
    struct Entry {
        std::uint32_t key = 0;
        PaletteMatch match{};
        bool filled = false;
    };
    std::array<Entry, std::size_t{1} << PlaceBits> entries_{};
};

SkinChanges matchPixels(const PngImage& image, bool noFullbright, const PaletteTable& palette,
                        std::uint8_t* skin) {
    // An indexed image has one byte per pixel, any other four, of which the fourth is ignored.
    const std::size_t pixels = image.indexed ? image.pixels.size() : image.pixels.size() / 4;
    SkinChanges changes;
    MatchCache cache;
    for (std::size_t i = 0; i < pixels; ++i) {
        PngColour colour;
        if (image.indexed) {
            // Needs each index to lie inside the image's palette; firstIndexPastPalette finds one
            // that does not.
            colour = image.palette[image.pixels[i]];
        } else {
            const std::uint8_t* rgba = image.pixels.data() + 4 * i;
            colour = {rgba[0], rgba[1], rgba[2]};
        }
        const PaletteMatch match =
            cache.match(colour.red, colour.green, colour.blue, skin[i], noFullbright, palette);
        count(changes, skin[i], match);
        skin[i] = match.index;
    }
    return changes;
}

} // namespace

PaletteMatch matchColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                         std::uint8_t current, bool noFullbright, const PaletteTable& palette) {
    const Distances distances = distancesTo(red, green, blue, palette);
    // The whole palette is searched first, so that a pixel already at a nearest entry keeps it,
    // even a fullbright one under noFullbright.
    const PaletteMatch anyEntry = nearestBelow(distances, 256, current);
    if (anyEntry.index == current || !noFullbright) {
        return anyEntry;
    }
    return nearestBelow(distances, FirstFullbright, current);
}

// A shorter palette is compared over its own length: 16 colours match if they equal the program's
// first 16 exactly.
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

// Gives the pixel's position, not its index value, and -1 where there is none. With 16 colours,
// index 15 passes and 16 is reported.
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

// The skin is both input and output, and must hold one byte for each pixel of the image.
SkinChanges imageToSkinPixels(const PngImage& image, bool noFullbright, const PaletteTable& palette,
                              std::uint8_t* skin) {
    if (image.indexed && paletteMatches(image.palette, palette)) {
        return takeIndices(image, noFullbright, palette, skin);
    }
    return matchPixels(image, noFullbright, palette, skin);
}

} // namespace tervok
